/*
 * Looks up component types by name or C++ type, and turns JSON values into colours, object
 * references and bound method calls. The registry owns the type descriptions and its two maps only
 * point at them. References to scene objects take two steps: a reader checks the JSON and hands a
 * callback to the load context, which fills the field later. A bound call finds its method by name
 * again on every invocation.
 */
#include "engine/core/Schema.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/SchemaBuilder.h"

namespace engine {

// A linear scan where the first match wins. The pointer refers into the `fields` vector, so adding
// fields afterwards may leave it dangling.
const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
    // Built on the first call, so code running during static initialisation can register types
    // whatever the order of the source files.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    // The reference is taken before the move. Moving the unique_ptr leaves the object at its
    // address, so the pointers in both maps stay valid as `types_` grows.
    ComponentType& ref = *type;
    byName_.emplace(ref.name, &ref);
    byType_.emplace(ref.type, &ref);
    types_.push_back(std::move(type));
    return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type only; a base class's index does not find a derived component.
const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string describeJsonType(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: {
            // A whole number written with an exponent (1e300) has no fraction: name it.
            const double v = value.get<double>();
            // 1e300 gives "the number 1e+300", while 2.5 gives "a number with a fraction".
            return std::isfinite(v) && v == std::trunc(v) ? "the number " + value.dump() : "a number with a fraction";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        default: return "an unusable value";
    }
}

// Does nothing when the target is null, has no type description or lacks the method.
void MethodCall::operator()() const {
    Component* component = target.get();
    if (!component) return;
    const ComponentType* type = component->componentType();
    if (const MethodInfo* m = type ? type->method(method) : nullptr) m->call(*component, argument);
}

namespace codec {

void Codec<Color>::read(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int used = 0;
        // The length picks the form, and seven characters leave alpha at 255. `used` catches a
        // short last pair: "#ff880g" converts three values but stops after 6 of 7 characters.
        const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3) ||
                        (text.size() == 9 && std::sscanf(text.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4);
        if (!ok || used != static_cast<int>(text.size())) expected("a colour such as \"#ff8800\"", j);
        out = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) expected("a colour [r, g, b] or [r, g, b, a]", j);
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        // Checked as a double, before narrowing to float. Values above 1 are kept, not clamped.
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) || std::abs(j[i].get<double>()) > 1.0e6)
            expected("a colour [r, g, b] or [r, g, b, a] of finite numbers", j);
        c[i] = j[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
}

void Codec<Ref<GameObject>>::read(const Json& j, Ref<GameObject>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) expected("an object path", j);
    const std::string path = j.get<std::string>();
    constexpr std::string_view kResources = "resources:";
    if (path.starts_with(kResources)) {
        out = Ref<GameObject>(&ctx.resources().prefab(path.substr(kResources.size())));
        return;
    }
    // `out` is captured by reference, so the field must stay at the same address until the
    // reference is resolved.
    ctx.resolveObject(path, [&out](GameObject& object) { out = Ref<GameObject>(&object); });
}

void Codec<MethodCall>::read(const Json& j, MethodCall& out, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["target"].is_string() ||
        !j["method"].is_string())
        expected("a call {\"target\": path, \"method\": name}", j);
    out.method = j["method"].get<std::string>();
    std::string componentName = j.value("component", "");
    if (auto it = j.find("argument"); it != j.end()) {
        // 5 is stored as an int and 5.0 as a float; 3000000000 does not fit an int and becomes a
        // float too.
        if (it->is_boolean()) out.argument = it->get<bool>();
        else if (it->is_number_integer() && std::in_range<int>(it->get<std::int64_t>())) out.argument = it->get<int>();
        else if (it->is_number() && std::isfinite(it->get<double>()) && std::abs(it->get<double>()) < 1.0e30)
            out.argument = it->get<float>();
        else if (it->is_string()) out.argument = it->get<std::string>();
        else expected("an argument that is a number, a string or true/false", *it);
    }
    const std::string path = j["target"].get<std::string>();
    // The name and path are copied because these locals are gone when the callback runs. Without a
    // component name, the first component having the method is bound.
    ctx.resolveObject(path, [&out, componentName, path](GameObject& object) {
        for (const auto& c : object.components()) {
            const ComponentType* type = c->componentType();
            if (!type || (!componentName.empty() && type->name != componentName)) continue;
            if (type->method(out.method)) {
                out.target = Ref<Component>(c.get());
                return;
            }
        }
        throw FieldError("no component of '" + path + "' has a method '" + out.method + "'");
    });
}

}  // namespace codec
}  // namespace engine
