#pragma once

namespace engine {

// Something outside the object tree that mirrors an object (a physics body or collider) and must
// hear when code changes the object, so that it need not compare every object it mirrors every
// step. Registered on the object's transform; told synchronously, so it should only take note.
class ObjectWatch {
public:
    enum class Change {
        moved,        // the object's own transform was set
        parentMoved,  // an object above it moved or it changed parent: its world pose changed
        layer,
        components,  // a component was added to the object or left it
    };

    explicit ObjectWatch(bool followsParents = false) : followsParents_(followsParents) {}
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;

    virtual void objectChanged(Change change) = 0;
    // Whether it hears of moves above its object. A body the physics moves does not: its place is
    // its own, and a drop container full of them would make every move of the container a walk.
    bool followsParents() const { return followsParents_; }

protected:
    virtual ~ObjectWatch() = default;
    // Only while it is not registered.
    void setFollowsParents(bool follows) { followsParents_ = follows; }

private:
    friend class Transform;
    bool followsParents_;
    ObjectWatch* next_ = nullptr;
};

}  // namespace engine
