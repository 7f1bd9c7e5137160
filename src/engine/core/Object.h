#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// An error that must stop the program (a broken scene file, say) rather than be logged and
// swallowed like a failure inside one component's step.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when code follows a reference to an object that does not exist (any more).
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything that lives in a scene. Each object owns a token that is cleared when the
// object dies, so references held elsewhere read as empty instead of dangling. The token is made
// when the first reference asks for it: most components of a drop (its renderer, its marker) are
// never referred to, and a drop is made by the thousand.
class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (token_) *token_ = nullptr;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Object*>& lifeToken() const {
        if (!token_) token_ = std::make_shared<Object*>(const_cast<Object*>(this));
        return token_;
    }
    // True once destruction has been asked for; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroyPending_ = false;

private:
    mutable std::shared_ptr<Object*> token_;
};

// A reference to an object that becomes empty when the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), token_(object ? object->lifeToken() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_ && *token_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = get();
        if (!object) throw NullReference("reference to a missing object");
        return *object;
    }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Object*> token_;
};

}  // namespace engine
