#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Resources;
using Json = nlohmann::json;

// The one argument a method called by name may take (button bindings, delayed calls).
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArgument&)> call;
};

// Maps the objects of a copied tree to their copies, so that references inside the tree point
// into the copy and references out of it stay.
class CopyContext {
public:
    void add(const Object& original, Object& copy) { map_[&original] = &copy; }
    template <class T>
    Ref<T> remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return {};
        auto it = map_.find(target);
        return it == map_.end() ? ref : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// What a field reader needs from the scene loader: deferred references (a reference may name an
// object further down the file), resources and named layers. Readers report bad values by
// throwing FieldError; the loader adds the file, object and field to the message.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // `assign` runs once the whole file has been built, with the object the path names.
    virtual void resolveObject(const std::string& path, std::function<void(GameObject&)> assign) = 0;
    virtual Resources& resources() = 0;
};

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CopyContext&)> copy;
};

// The reflected description of a component class, built once by its `describe` function.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Checks a loaded component as a whole (lists of matching lengths, say); throws FieldError.
    std::function<void(const Component&)> validate;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

// Name -> enum value table used by scene files: `inline std::span<const EnumEntry<E>>
// enumEntries(E)` next to the enum makes it readable by name or by number.
template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// A call bound in a scene file, such as a button's click: the method of a component of the
// target object.
struct MethodCall {
    Ref<Component> target;
    std::string method;
    MethodArgument argument;

    void operator()() const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& global();

    // Use registerComponent<T>(name) (SchemaBuilder.h) rather than calling this directly.
    ComponentType& insert(std::unique_ptr<ComponentType> type);

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
