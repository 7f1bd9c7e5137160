/*
 * Turns the C++ members of a component class into named entries that can be read from JSON, copied
 * between instances and called by name. registerComponent() creates the ComponentType, lets the
 * class's describe() fill it through a SchemaBuilder, and hands it to the registry. Each field
 * stores two type-erased functions: one reads through Codec<M>, the other copies through
 * copyValue(). Codec specialisations nest, so a list of references needs no code of its own. Bad
 * values leave a reader as FieldError, and references to objects in the file are filled in after
 * the reader has returned.
 */
#pragma once

// Field readers and the schema builder. Included by the .cpp files that describe components;
// headers only forward-declare SchemaBuilder.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/core/Schema.h"

namespace engine {

std::string describeJsonType(const Json& value);

namespace codec {

// Declared without a body, so describing a field whose type has no specialisation fails to
// compile.
template <class T>
struct Codec;

// Does not return, so readers use it as a guard and carry on below as if the value had the right
// shape. The message names the kind of value found, not the value itself.
[[noreturn]] inline void expected(const char* what, const Json& found) {
    throw FieldError(std::string("expected ") + what + ", found " + describeJsonType(found));
}

template <>
struct Codec<bool> {
    static void read(const Json& j, bool& out, LoadContext&) {
        // Strict on purpose of type: 0, 1 and "true" are refused.
        if (!j.is_boolean()) expected("true or false", j);
        out = j.get<bool>();
    }
};

// bool counts as an integral type in C++, so it is excluded here to keep it with its own reader
// above.
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
    static void read(const Json& j, T& out, LoadContext&) {
        using Limits = std::numeric_limits<T>;
        const std::string range = "a whole number from " + std::to_string(Limits::min()) + " to " +
                                  std::to_string(Limits::max());
        // Tested first because is_number_integer() is also true for unsigned values, and those
        // above the int64 maximum would not survive the signed path below.
        if (j.is_number_unsigned()) {
            const auto value = j.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(Limits::max())) expected(range.c_str(), j);
            out = static_cast<T>(value);
            return;
        }
        if (j.is_number_integer()) {
            const auto value = j.get<std::int64_t>();
            // Negative numbers arrive here. in_range compares by value, so -1 is refused for an
            // unsigned field instead of wrapping to a large number.
            if (!std::in_range<T>(value)) expected(range.c_str(), j);
            out = static_cast<T>(value);
            return;
        }
        if (j.is_number_float()) {
            // Range first: converting a double beyond the type's range is undefined.
            const double value = j.get<double>();
            if (!(value >= static_cast<double>(Limits::min()) && value <= static_cast<double>(Limits::max())))
                expected(range.c_str(), j);
            // A number written with a fraction part is accepted if that part is zero: 3.0 is read
            // as 3, while 3.5 falls through to the error at the end.
            if (value == std::trunc(value)) {
                out = static_cast<T>(value);
                return;
            }
        }
        expected("a whole number", j);
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct Codec<T> {
    static void read(const Json& j, T& out, LoadContext&) {
        if (!j.is_number()) expected("a number", j);
        const double value = j.get<double>();
        // Checked as a double before narrowing, so 1e39 is refused for a float field instead of
        // being converted out of range.
        if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            expected("a finite number", j);
        out = static_cast<T>(value);
    }
};

template <>
struct Codec<std::string> {
    static void read(const Json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) expected("a string", j);
        out = j.get<std::string>();
    }
};

// `out` must have room for N floats. They are written one by one, so a bad item leaves the earlier
// ones already changed. `what` has to read well both alone and before "that are finite".
template <int N>
inline void readFloats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) expected(what, j);
    for (int i = 0; i < N; ++i) {
        const Json& item = j[static_cast<size_t>(i)];
        if (!item.is_number()) expected(what, j);
        const double value = item.get<double>();
        if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            throw FieldError(std::string("expected ") + what + " that are finite, found " + quoteJson(item));
        out[i] = static_cast<float>(value);
    }
}

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    static void read(const Json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
        // Built once per N; being static, it keeps the pointer from c_str() valid for each call.
        static const std::string what = "an array of " + std::to_string(N) + " numbers";
        // glm keeps the components of a vector next to each other, so the address of the first
        // serves as an array of N floats.
        readFloats<N>(j, &out[0], what.c_str());
    }
};

template <>
struct Codec<Color> {
    static void read(const Json& j, Color& out, LoadContext&);
};

template <class E>
    requires std::is_enum_v<E>
struct Codec<E> {
    static void read(const Json& j, E& out, LoadContext&) {
        // The value E{} just selects the overload; argument-dependent lookup finds enumEntries()
        // in the enum's own namespace.
        const auto entries = enumEntries(E{});
        if (j.is_string()) {
            for (const auto& e : entries)
                if (e.name == j.get<std::string>()) {
                    out = e.value;
                    return;
                }
        } else if (j.is_number_integer()) {
            // A number must equal the value of a listed entry, so a file cannot produce an enum
            // value missing from the table.
            for (const auto& e : entries)
                if (static_cast<long long>(e.value) == j.get<long long>()) {
                    out = e.value;
                    return;
                }
        }
        // Reached for an unknown name, an unlisted number or another kind of value. The message
        // lists the valid names in table order.
        std::string names;
        for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
        throw FieldError("expected one of " + names + " (or its number), found " + quoteJson(j));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) expected("a list", j);
        out.clear();
        // The list gets its full size before any item is read. Reference readers keep the address
        // of their item until the file is built, and growing the list item by item would move the
        // earlier ones. clear() comes first so that no old values remain.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                // Each level of nesting adds its own prefix, outermost first, as in "item 2: item
                // 0: expected a number, found a string". Errors thrown later by a deferred
                // reference do not pass through here.
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    // Defined further down, because it needs copyValue(), which in turn looks at the codecs.
    static void copy(const std::vector<T>& src, std::vector<T>& dst, const CopyContext& ctx);
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static void read(const Json& j, std::array<T, N>& out, LoadContext& ctx) {
        // The length must match exactly: neither missing nor extra items are accepted.
        if (!j.is_array() || j.size() != N) expected(("a list of " + std::to_string(N)).c_str(), j);
        for (size_t i = 0; i < N; ++i) {
            try {
                Codec<T>::read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static void copy(const std::array<T, N>& src, std::array<T, N>& dst, const CopyContext& ctx);
};

// References to objects: a path within the file, or "resources:<path>" for a template object
// under assets/resources.
template <>
struct Codec<Ref<GameObject>> {
    static void read(const Json& j, Ref<GameObject>& out, LoadContext& ctx);
    static void copy(const Ref<GameObject>& src, Ref<GameObject>& dst, const CopyContext& ctx) {
        // A reference to an object inside the copied tree is turned to its copy, one to an object
        // outside stays, and one to a destroyed object becomes empty.
        dst = ctx.remap(src);
    }
};

// Finds the component of type T on an object, or throws FieldError naming what is missing.
template <class T>
T& requireComponent(GameObject& object, const std::string& path) {
    if (T* c = object.getComponent<T>()) return *c;
    throw FieldError("object '" + path + "' has no component of the referenced type");
}

// References to components: the path of the object that carries it.
template <class T>
    requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) expected("an object path", j);
        const std::string path = j.get<std::string>();
        // The object may come later in the file, so the component is looked up in the callback.
        // `path` is captured by value because the local is gone by then; `out` is captured by
        // reference and must not move before that.
        ctx.resolveObject(path, [&out, path](GameObject& object) {
            out = Ref<T>(&requireComponent<T>(object, path));
        });
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, const CopyContext& ctx) { dst = ctx.remap(src); }
};

// Shared assets (materials, clips, textures): a path under assets/resources.
template <class T>
    requires(Resources::isAsset<T>)
struct Codec<std::shared_ptr<T>> {
    static void read(const Json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) expected("a resource path", j);
        // Assets are loaded at once, not deferred. Loading errors are rethrown as FieldError, the
        // type to which the loader adds the file, object and field.
        try {
            out = ctx.resources().template load<T>(j.get<std::string>());
        } catch (const std::exception& e) {
            throw FieldError(e.what());
        }
    }
};

template <>
struct Codec<MethodCall> {
    static void read(const Json& j, MethodCall& out, LoadContext& ctx);
    static void copy(const MethodCall& src, MethodCall& dst, const CopyContext& ctx) {
        // The method name and argument are copied as they are; then the target is redirected, so a
        // button copied together with its target calls the copy.
        dst = src;
        dst.target = ctx.remap(src.target);
    }
};

// True for codecs that define copy(): references, bound calls, and the lists and arrays that may
// contain them.
template <class T>
concept HasCopy = requires(const T& a, T& b, const CopyContext& c) { Codec<T>::copy(a, b, c); };

// Types without copy() are plainly assigned. For a shared_ptr to an asset this means that the
// original and the copy share the asset.
template <class T>
void copyValue(const T& src, T& dst, const CopyContext& ctx) {
    if constexpr (HasCopy<T>)
        Codec<T>::copy(src, dst, ctx);
    else
        dst = src;
}

template <class T>
void Codec<std::vector<T>>::copy(const std::vector<T>& src, std::vector<T>& dst, const CopyContext& ctx) {
    dst.resize(src.size());
    // Goes item by item because assigning the whole vector would leave references pointing into
    // the original tree.
    for (size_t i = 0; i < src.size(); ++i) copyValue(src[i], dst[i], ctx);
}

template <class T, size_t N>
void Codec<std::array<T, N>>::copy(const std::array<T, N>& src, std::array<T, N>& dst,
                                   const CopyContext& ctx) {
    for (size_t i = 0; i < N; ++i) copyValue(src[i], dst[i], ctx);
}

// Plain must be one of the alternatives of MethodArgument, or std::get_if does not compile. An int
// is widened for a float parameter, so 3 arrives as 3.0f. Other mismatches give a default value:
// 2.5 passed to an int parameter arrives as 0.
template <class A>
std::remove_cvref_t<A> argumentAs(const MethodArgument& argument) {
    using Plain = std::remove_cvref_t<A>;
    if (const auto* value = std::get_if<Plain>(&argument)) return *value;
    if constexpr (std::is_same_v<Plain, float>)
        if (const auto* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
    return Plain{};
}

}  // namespace codec

// Describes the fields and callable methods of component class T, once, in its describe():
//   static void describe(engine::SchemaBuilder<GameManager>& s) {
//       s.field("SelectedLevelNo", &GameManager::SelectedLevelNo).method("InitLevelData", ...);
//   }
template <class T>
class SchemaBuilder {
public:
    // The type must outlive the builder, but the builder itself can be temporary: the stored
    // functions capture the member pointers and checks, not the builder.
    explicit SchemaBuilder(ComponentType& type) : type_(type) {}

    // C may be a base of T, since a pointer to an inherited member has the type of the class that
    // declares it. The stored functions cast without a check, so they must be given a component
    // that really is a T.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    SchemaBuilder& field(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            codec::Codec<M>::read(j, static_cast<T&>(c).*member, ctx);
        };
        info.copy = [member](const Component& src, Component& dst, const CopyContext& ctx) {
            codec::copyValue(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    template <class C, class R>
        requires std::is_base_of_v<C, T>
    SchemaBuilder& method(std::string name, R (C::*fn)()) {
        // The argument and the method's return value are both ignored.
        type_.methods.push_back(MethodInfo{
            std::move(name), [fn](Component& c, const MethodArgument&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // Chosen for methods with one parameter. A is deduced from the method, and reference
    // parameters work because argumentAs() returns a plain value that lives for the length of the
    // call.
    template <class C, class R, class A>
        requires std::is_base_of_v<C, T>
    SchemaBuilder& method(std::string name, R (C::*fn)(A)) {
        type_.methods.push_back(MethodInfo{std::move(name), [fn](Component& c, const MethodArgument& a) {
                                               (static_cast<T&>(c).*fn)(codec::argumentAs<A>(a));
                                           }});
        return *this;
    }

    // A check of the whole component once its file is loaded and its references resolved.
    SchemaBuilder& validate(std::function<void(const T&)> check) {
        // Holds a single check; a second call to validate() replaces the first.
        type_.validate = [check](const Component& c) { check(static_cast<const T&>(c)); };
        return *this;
    }

private:
    ComponentType& type_;
};

// Registers component class T under its scene-file name (once; later calls return the first).
template <class T>
ComponentType& registerComponent(std::string name) {
    ComponentRegistry& registry = ComponentRegistry::global();
    // For a class already registered, the new name is ignored. The const_cast is sound because the
    // registered objects are created non-const.
    if (const ComponentType* existing = registry.find(std::type_index(typeid(T))))
        return const_cast<ComponentType&>(*existing);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->type = typeid(T);
    // T therefore needs a default constructor.
    type->create = [] { return std::make_unique<T>(); };
    SchemaBuilder<T> builder(*type);
    // describe() is optional: a class without one that accepts a SchemaBuilder<T> is registered
    // with no fields or methods. It runs before insert(), so if it throws, nothing is registered.
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    return registry.insert(std::move(type));
}

}  // namespace engine
