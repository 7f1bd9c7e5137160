#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {

class GameObject;
class Layers;
class Resources;

// A scene, level or template file that cannot be used. The message names the file and, where
// known, the object path and the field.
class SceneFileError : public FatalError {
public:
    SceneFileError(const std::filesystem::path& file, const std::string& objectPath,
                   const std::string& field, const std::string& problem);
};

// Builds the objects of a scene file (JSON) in steps, so a load can be spread over frames.
//
// A file holds {"objects": [...]} or one object. An object is
//   { "name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler degrees),
//     "scale", "components": [{"type": "<Class>", "<field>": value, ...}], "children": [...] }
// or { "include": "<file under assets>", "name"?, "active"?, "position"?, ... } which builds the
// one object of that file here. A reference is the path of names of an object from the top of
// the file it is written in; in an included or template file "." is that file's own object.
class SceneFileBuilder final : public LoadContext {
public:
    SceneFileBuilder(std::filesystem::path file, std::filesystem::path assetsRoot, Resources& resources,
                     const Layers& layers);
    ~SceneFileBuilder() override;

    // Reads and checks the file and everything it includes. Throws SceneFileError.
    void parse();
    size_t totalObjects() const { return total_; }
    size_t builtObjects() const { return built_; }
    // Builds up to `budget` more objects; true once every object is built.
    bool build(size_t budget);
    // Resolves every reference and hands over the root objects.
    std::vector<std::unique_ptr<GameObject>> finish();

    // One call that does it all, for template files and checks.
    static std::vector<std::unique_ptr<GameObject>> loadAll(const std::filesystem::path& file,
                                                            const std::filesystem::path& assetsRoot,
                                                            Resources& resources, const Layers& layers);

    // LoadContext
    void resolveObject(const std::string& path, std::function<void(GameObject&)> assign) override;
    Resources& resources() override { return resources_; }

private:
    struct FileScope;
    struct Work;
    struct Pending;

    const nlohmann::json& parseFile(const std::filesystem::path& file);
    size_t countObjects(const nlohmann::json& root, const std::filesystem::path& rootFile);
    void buildOne(Work work);
    void readObjectHeader(GameObject& object, const nlohmann::json& node, const Work& work);
    void addComponents(GameObject& object, const nlohmann::json& list, const Work& work);
    std::filesystem::path includePath(const nlohmann::json& node, const std::filesystem::path& file) const;

    std::filesystem::path file_;
    std::filesystem::path assetsRoot_;
    Resources& resources_;
    const Layers& layers_;
    std::map<std::filesystem::path, std::unique_ptr<nlohmann::json>> documents_;
    std::vector<std::unique_ptr<FileScope>> scopes_;
    std::vector<Work> work_;
    std::vector<Pending> pending_;
    struct Validation {
        const Component* component;
        const ComponentType* type;
        std::filesystem::path file;
        std::string objectPath;
    };
    std::vector<Validation> validations_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    size_t total_ = 0;
    size_t built_ = 0;
    // Where the field being read sits, for messages of deferred references.
    const FileScope* currentScope_ = nullptr;
    std::string currentObject_;
    std::string currentField_;
};

}  // namespace engine
