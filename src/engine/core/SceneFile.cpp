/*
 * Builds a tree of game objects from a JSON scene file, expanding the files it includes. parse()
 * must run first: it reads the document, counts the objects and fills a stack of work. build()
 * takes a limited number of items off that stack and may be called until it returns true; finish()
 * builds the rest, assigns the references between objects, validates components and hands over the
 * roots. References wait until then because a field may name an object that is built later. Object
 * paths are local to a file, so each included file gets a scope of its own.
 */
#include "engine/core/SceneFile.h"

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SchemaBuilder.h"

namespace engine {
namespace {

using nlohmann::json;

// The top file is at depth 0 and a file at depth 16 may not include another, so a chain of 17
// files still passes.
constexpr int kMaxIncludeDepth = 16;
// Objects in one scene after every include is expanded: the game scene has a few thousand; parts
// that include each other many times over must not multiply without end.
constexpr size_t kMaxObjects = 50000;
// Positions, rotations and scales beyond this are no layout of a phone screen but a typo or worse.
constexpr float kLargestCoordinate = 1.0e4f;
const std::set<std::string> kObjectKeys = {"name",  "tag",      "layer",      "active",  "position",
                                           "rotation", "scale", "components", "children", "include"};

// A file's single root has the path ".", which is dropped from the paths below it: "." and "Door"
// give "Door", "Door" and "Handle" give "Door/Handle".
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() || parent == "." ? name : parent + "/" + name;
}

// The name an object is listed under before its header is checked; a name that is no string is
// reported by the header check, with the object's place.
std::string nameOf(const json& node) {
    if (node.is_object())
        if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
    return node.is_object() ? "GameObject" : "";
}

}  // namespace

// The base class needs its text before the body runs, hence the lambda called in place. Empty
// parts are left out; a full message reads "level.json: object 'Door': field 'layer': unknown
// layer 40".
SceneFileError::SceneFileError(const std::filesystem::path& file, const std::string& objectPath,
                               const std::string& field, const std::string& problem)
    : FatalError([&] {
          std::string message = file.string();
          if (!objectPath.empty()) message += ": object '" + objectPath + "'";
          if (!field.empty()) message += ": field '" + field + "'";
          return message + ": " + problem;
      }()) {}

// Lives on the heap behind a unique_ptr, because work items and pending references keep plain
// pointers to it until finish().
struct SceneFileBuilder::FileScope {
    std::filesystem::path file;
    // Path within the file -> object; null marks a path that names more than one object.
    std::map<std::string, GameObject*> objects;
};

// One object still to be built. The node points into a document the builder keeps, and the parent
// is null for a root.
struct SceneFileBuilder::Work {
    const json* node;
    GameObject* parent;
    FileScope* scope;
    std::string path;         // path within the scope
    std::string displayPath;  // path from the top of the scene, for messages
    int depth;
};

// A reference to an object, noted while a field was read and assigned in finish(). It carries its
// own object path and field name because an error shows up long after the reading has moved on.
struct SceneFileBuilder::Pending {
    const FileScope* scope;
    std::string path;
    std::function<void(GameObject&)> assign;
    std::string objectPath;
    std::string field;
};

SceneFileBuilder::SceneFileBuilder(std::filesystem::path file, std::filesystem::path assetsRoot,
                                   Resources& resources, const Layers& layers)
    : file_(std::move(file)), assetsRoot_(std::move(assetsRoot)), resources_(resources), layers_(layers) {}

SceneFileBuilder::~SceneFileBuilder() = default;

// Each file is read once however often it is included. The document sits behind a pointer, so the
// returned reference and the nodes inside it stay valid while more files are added. A file that
// fails to parse is not cached.
const json& SceneFileBuilder::parseFile(const std::filesystem::path& file) {
    if (auto it = documents_.find(file); it != documents_.end()) return *it->second;
    auto doc = std::make_unique<json>();
    try {
        *doc = readJsonFile(file);
    } catch (const JsonFileError& e) {
        throw SceneFileError(file, "", "", e.what());
    }
    const json& ref = *doc;
    documents_.emplace(file, std::move(doc));
    return ref;
}

// Includes are relative to the assets folder, not to the file that names them. Normalizing first
// turns "props/../ui/a.json" into "ui/a.json", which gives the cache and the cycle check one
// spelling, and leaves any ".." that climbs out of the folder at the front, where the test sees
// it.
std::filesystem::path SceneFileBuilder::includePath(const json& node, const std::filesystem::path& file) const {
    const json& include = node["include"];
    if (!include.is_string()) throw SceneFileError(file, "", "include", "expected a file path");
    const auto relative = std::filesystem::path(include.get<std::string>()).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        throw SceneFileError(file, "", "include",
                             "the file must be a path inside the assets folder: " + quoteJson(include));
    return assetsRoot_ / relative;
}

// Walks the whole tree through its includes before anything is built. buildOne() has no check for
// cycles, include depth or the number of objects, so it depends on this pass having succeeded.
size_t SceneFileBuilder::countObjects(const json& root, const std::filesystem::path& rootFile) {
    // A list of what is still to count rather than recursion: the depth of a file is the
    // file's to choose, the depth of the stack is not.
    // The files whose includes led to an object, innermost first: a file met again on its own
    // chain includes itself, however many files lie between.
    struct Chain {
        std::filesystem::path file;
        // Links are never changed once made, so all items that come from one file can share the
        // same chain.
        std::shared_ptr<const Chain> outer;
    };
    struct Item {
        const json* node;
        std::filesystem::path file;
        int includeDepth;
        std::shared_ptr<const Chain> chain;
    };
    // Files named as the includes name them, within the assets folder; a chain too deep to read
    // is shortened in its middle.
    auto describeChain = [this](const Chain* chain, const std::filesystem::path& last) {
        std::vector<std::string> files{last.lexically_relative(assetsRoot_).generic_string()};
        for (; chain; chain = chain->outer.get()) files.push_back(chain->file.lexically_relative(assetsRoot_).generic_string());
        std::string text;
        for (size_t i = files.size(); i-- > 0;) {
            const size_t fromTop = files.size() - 1 - i;
            // Of more than six files the first three and the last two are printed: with eight,
            // those at places 3, 4 and 5 from the top give way to one "...".
            if (files.size() > 6 && fromTop == 3) text += " -> ...";
            if (files.size() > 6 && fromTop >= 3 && i >= 2) continue;
            text += (text.empty() ? "" : " -> ") + files[i];
        }
        return text;
    };
    std::vector<Item> todo{{&root, rootFile, 0, std::make_shared<const Chain>(Chain{rootFile, nullptr})}};
    size_t count = 0;
    while (!todo.empty()) {
        Item item = std::move(todo.back());
        todo.pop_back();
        const json& node = *item.node;
        if (!node.is_object())
            throw SceneFileError(item.file, "", "", "expected an object, found " + describeJsonType(node));
        // Checked inside the loop, so that includes which multiply are stopped at the limit
        // instead of filling the list first.
        if (++count > kMaxObjects)
            throw SceneFileError(rootFile, "", "",
                                 "more than " + std::to_string(kMaxObjects) + " objects once its includes are counted");
        if (node.contains("include")) {
            const auto path = includePath(node, item.file);
            // The chain begins with the file the node stands in, so a file that includes itself
            // directly is caught too.
            for (const Chain* c = item.chain.get(); c; c = c->outer.get())
                if (c->file == path)
                    throw SceneFileError(item.file, nameOf(node), "include",
                                         "files include each other in a cycle: " + describeChain(item.chain.get(), path));
            if (item.includeDepth >= kMaxIncludeDepth)
                throw SceneFileError(item.file, nameOf(node), "include",
                                     "includes nested more than " + std::to_string(kMaxIncludeDepth) +
                                         " deep: " + describeChain(item.chain.get(), path));
            const json& included = parseFile(path);
            // The node was counted above and the root of the included file will be counted when
            // its turn comes; together they make one object.
            --count;  // the included file's object is this one
            todo.push_back({&included, path, item.includeDepth + 1,
                            std::make_shared<const Chain>(Chain{path, item.chain})});
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) throw SceneFileError(item.file, nameOf(node), "children", "expected a list");
            for (const json& child : *it) todo.push_back({&child, item.file, item.includeDepth, item.chain});
        }
    }
    return count;
}

void SceneFileBuilder::parse() {
    const json& doc = parseFile(file_);
    auto scope = std::make_unique<FileScope>();
    scope->file = file_;
    std::vector<const json*> roots;
    bool singleObject = false;
    // A file holds either a list under "objects" or one object. The single object gets the path
    // ".", so paths in that file start at its children, while roots from a list are found by name.
    if (doc.is_object() && doc.contains("objects")) {
        if (!doc["objects"].is_array()) throw SceneFileError(file_, "", "objects", "expected a list");
        for (const json& o : doc["objects"]) roots.push_back(&o);
    } else {
        roots.push_back(&doc);
        singleObject = true;
    }
    total_ = 0;
    for (const json* r : roots) total_ += countObjects(*r, file_);
    // countObjects() limits each root on its own; two roots of 30000 objects would each pass, but
    // not their sum.
    if (total_ > kMaxObjects)
        throw SceneFileError(file_, "", "", "more than " + std::to_string(kMaxObjects) + " objects once its includes are counted");
    // Pushed in reverse so that objects are built in file order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const std::string name = nameOf(**it);
        work_.push_back(Work{*it, nullptr, scope.get(), singleObject ? "." : name, name, 0});
    }
    scopes_.push_back(std::move(scope));
}

// The budget is a number of objects, so a caller can spread a large scene over several calls. True
// means that no work is left.
bool SceneFileBuilder::build(size_t budget) {
    for (size_t i = 0; i < budget && !work_.empty(); ++i) {
        // Taken off the stack before it is built, because buildOne() pushes the children onto the
        // same stack.
        Work work = work_.back();
        work_.pop_back();
        buildOne(std::move(work));
    }
    return work_.empty();
}

// Applies only the keys that are present and leaves the rest of the object alone. This lets
// buildOne() call it twice on one object, first with the included header and then with the
// overrides.
void SceneFileBuilder::readObjectHeader(GameObject& object, const json& node, const Work& work) {
    const auto& file = work.scope->file;
    // A misspelled key stops the load instead of being silently ignored. "components", "children"
    // and "include" pass here but are read elsewhere.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kObjectKeys.contains(it.key()))
            throw SceneFileError(file, work.displayPath, it.key(), "unknown object key");
    auto fail = [&](const char* key, const std::string& problem) {
        throw SceneFileError(file, work.displayPath, key, problem);
    };
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) fail("name", "expected a string");
        object.setName(it->get<std::string>());
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) fail("tag", "expected a string");
        object.setTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = -1;
        // A layer is given by name or by an index from 0 to 31. The range is tested on 64 bits
        // before narrowing, since 4294967297 would otherwise be cut to 1. Any other kind of value
        // leaves -1 and fails below.
        if (it->is_string()) layer = layers_.index(it->get<std::string>());
        else if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < Layers::kCount)
            layer = it->get<int>();
        if (layer < 0 || layer >= Layers::kCount) fail("layer", "unknown layer " + quoteJson(*it));
        object.setLayer(layer);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) fail("active", "expected true or false");
        object.setActive(it->get<bool>());
    }
    // The codec wants a load context, but a vector holds no reference to an object, so resolving
    // one does nothing here.
    struct Dummy final : LoadContext {
        Resources& r;
        explicit Dummy(Resources& res) : r(res) {}
        void resolveObject(const std::string&, std::function<void(GameObject&)>) override {}
        Resources& resources() override { return r; }
    } plain(resources_);
    // Returns false when the key is absent, so that the transform keeps the value it has.
    auto readVec = [&](const char* key, glm::vec3& out) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        try {
            codec::Codec<glm::vec3>::read(*it, out, plain);
        } catch (const FieldError& e) {
            fail(key, e.what());
        }
        return true;
    };
    auto inRange = [&](const char* key, const glm::vec3& value, bool positive) {
        for (int i = 0; i < 3; ++i) {
            const float c = value[i];
            // The finite test is needed for NaN, which compares false with any limit and would
            // pass the second test.
            if (!std::isfinite(c) || std::abs(c) > kLargestCoordinate)
                fail(key, "each number must lie between -" + std::to_string(static_cast<int>(kLargestCoordinate)) +
                              " and " + std::to_string(static_cast<int>(kLargestCoordinate)));
            // Only scale asks for this; zero is allowed.
            if (positive && c < 0.0f) fail(key, "each number must be 0 or more");
        }
    };
    glm::vec3 v;
    if (readVec("position", v)) {
        inRange("position", v, false);
        object.transform().setLocalPosition(v);
    }
    if (readVec("rotation", v)) {
        inRange("rotation", v, false);
        object.transform().setLocalEulerAngles(v);
    }
    if (readVec("scale", v)) {
        inRange("scale", v, true);
        object.transform().setLocalScale(v);
    }
}

// Creates the listed components in order and fills their fields through the type's registered
// readers. A field that the file does not mention keeps the value it got on creation.
void SceneFileBuilder::addComponents(GameObject& object, const json& list, const Work& work) {
    const auto& file = work.scope->file;
    if (!list.is_array()) throw SceneFileError(file, work.displayPath, "components", "expected a list");
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw SceneFileError(file, work.displayPath, "components",
                                 "each component needs a \"type\" naming its class");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::global().find(typeName);
        if (!type) throw SceneFileError(file, work.displayPath, "", "unknown component '" + typeName + "'");
        std::unique_ptr<Component> component = type->create();
        Component& c = *component;
        object.attach(std::move(component));
        // Only noted here: validation runs in finish(), once the references to other objects have
        // been assigned.
        if (type->validate) validations_.push_back({&c, type, file, work.displayPath});
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "type") continue;
            const std::string fieldLabel = typeName + "." + it.key();
            // Handled for every component type here, without a lookup among the type's own fields.
            if (it.key() == "enabled") {
                if (!it->is_boolean()) throw SceneFileError(file, work.displayPath, fieldLabel, "expected true or false");
                c.setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* field = type->field(it.key());
            if (!field) throw SceneFileError(file, work.displayPath, fieldLabel, "unknown field");
            // A reader that meets a reference calls resolveObject() with just a path and a
            // callback; these three members tell it which file, object and field the request
            // belongs to.
            currentScope_ = work.scope;
            currentObject_ = work.displayPath;
            currentField_ = fieldLabel;
            try {
                field->read(c, *it, *this);
            } catch (const FieldError& e) {
                throw SceneFileError(file, work.displayPath, fieldLabel, e.what());
            } catch (const ResourceError& e) {
                throw SceneFileError(file, work.displayPath, fieldLabel, e.what());
            } catch (const SceneFileError& e) {
                // A template file that cannot be used: say which field asked for it.
                throw SceneFileError(file, work.displayPath, fieldLabel, e.what());
            }
        }
    }
}

// Builds one object and pushes its children as new work, so a parent exists before its children
// are built and the call stack does not grow with the depth of the tree.
void SceneFileBuilder::buildOne(Work work) {
    const json& node = *work.node;
    auto object = std::make_unique<GameObject>(nameOf(node));
    GameObject& ref = *object;

    // Children written beside an include belong to the including file. If "Door" includes a file
    // with a child "Handle" and adds its own child "Sign", they are "Handle" in the included
    // file's scope and "Door/Sign" in this one.
    FileScope* childScope = work.scope;
    std::string childBase = work.path;
    if (node.contains("include")) {
        const auto included = includePath(node, work.scope->file);
        const json& inner = parseFile(included);
        auto scope = std::make_unique<FileScope>();
        scope->file = included;
        // The object is known in two scopes: as "." to the included file and under its own path to
        // the file that includes it.
        scope->objects["."] = &ref;
        Work innerWork{&inner, work.parent, scope.get(), ".", work.displayPath, work.depth + 1};
        readObjectHeader(ref, inner, innerWork);
        if (auto it = inner.find("components"); it != inner.end()) addComponents(ref, *it, innerWork);
        if (auto it = inner.find("children"); it != inner.end())
            for (auto c = it->rbegin(); c != it->rend(); ++c) {
                const std::string name = nameOf(*c);
                work_.push_back(Work{&*c, &ref, scope.get(), name,
                                     joinPath(work.displayPath, name), work.depth + 1});
            }
        scopes_.push_back(std::move(scope));
        // The including object may rename, move or hide what it includes.
        json overrides = node;
        overrides.erase("include");
        overrides.erase("children");
        overrides.erase("components");
        // Must come after the included header so that its values win: a position in the file gives
        // way to one on the including node, and a key missing here keeps the file's value.
        readObjectHeader(ref, overrides, work);
    } else {
        readObjectHeader(ref, node, work);
        if (auto it = node.find("components"); it != node.end()) addComponents(ref, *it, work);
    }

    auto [slot, inserted] = work.scope->objects.emplace(work.path, &ref);
    // emplace leaves an earlier entry in place, so a second object with the same path turns it to
    // null, and a third changes nothing. A duplicate is an error only if a reference names it.
    if (!inserted) slot->second = nullptr;

    if (auto it = node.find("children"); it != node.end())
        for (auto c = it->rbegin(); c != it->rend(); ++c) {
            const std::string name = nameOf(*c);
            work_.push_back(Work{&*c, &ref, childScope, joinPath(childBase, name),
                                 joinPath(work.displayPath, name), work.depth});
        }

    ++built_;
    // Ownership passes to the parent or to the list of roots. The object itself stays where it is,
    // so the pointers held by scopes and waiting children remain valid.
    if (work.parent) work.parent->adoptBuiltChild(std::move(object));
    else roots_.push_back(std::move(object));
}

// The path is looked up in the scope of the file being read, counted from the top of that file and
// not from the object that holds the field.
void SceneFileBuilder::resolveObject(const std::string& path, std::function<void(GameObject&)> assign) {
    pending_.push_back(Pending{currentScope_, path, std::move(assign), currentObject_, currentField_});
}

std::vector<std::unique_ptr<GameObject>> SceneFileBuilder::finish() {
    // Every object must be in its scope before the first lookup; this does nothing if build() has
    // already emptied the stack.
    build(SIZE_MAX);
    for (Pending& p : pending_) {
        auto it = p.scope->objects.find(p.path);
        if (it == p.scope->objects.end())
            throw SceneFileError(p.scope->file, p.objectPath, p.field, "no object at path '" + p.path + "'");
        // Null marks a path shared by several objects, which gets a different message from a path
        // that is not there.
        if (!it->second)
            throw SceneFileError(p.scope->file, p.objectPath, p.field,
                                 "the path '" + p.path + "' names more than one object");
        try {
            p.assign(*it->second);
        } catch (const FieldError& e) {
            throw SceneFileError(p.scope->file, p.objectPath, p.field, e.what());
        }
    }
    pending_.clear();
    // Runs after all the assignments, so a check can rely on the references of its own component
    // and of others.
    for (const Validation& v : validations_) {
        try {
            v.type->validate(*v.component);
        } catch (const FieldError& e) {
            throw SceneFileError(v.file, v.objectPath, "", v.type->name + ": " + e.what());
        }
    }
    validations_.clear();
    // The explicit move is needed because a member is not moved on return by itself, and a list of
    // unique_ptr cannot be copied.
    return std::move(roots_);
}

std::vector<std::unique_ptr<GameObject>> SceneFileBuilder::loadAll(const std::filesystem::path& file,
                                                                   const std::filesystem::path& assetsRoot,
                                                                   Resources& resources, const Layers& layers) {
    // Loads everything in one call, with no budget. The parsed documents and scopes go with the
    // builder; the objects outlive it through the returned list.
    SceneFileBuilder builder(file, assetsRoot, resources, layers);
    builder.parse();
    return builder.finish();
}

}  // namespace engine
