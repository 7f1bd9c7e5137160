#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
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
// into the copy and references out of it stay. A copied tree is mostly a handful of objects (a
// drop made by the hundred), so the map is a sorted array the engine reuses from copy to copy:
// no allocation once it has grown to the size of the trees it copies.
class CopyContext {
public:
    void clear() {
        entries_.clear();
        sorted_ = true;
    }
    void add(const Object& original, Object& copy) {
        if (!entries_.empty() && entries_.back().first >= &original) sorted_ = false;
        entries_.emplace_back(&original, &copy);
    }
    template <class T>
    Ref<T> remap(const Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return {};
        Object* copy = find(target);
        return copy ? Ref<T>(static_cast<T*>(copy)) : ref;
    }

private:
    using Entry = std::pair<const Object*, Object*>;
    Object* find(const Object* original) const {
        if (!sorted_) {
            // Each object of a tree is added once, so no two entries share an original.
            std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
            sorted_ = true;
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                   [](const Entry& e, const Object* o) { return e.first < o; });
        return it != entries_.end() && it->first == original ? it->second : nullptr;
    }

    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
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
