#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
struct ComponentType;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

// A behaviour attached to an object. The engine calls the hooks in this order: created (once,
// when the object is first active in a live scene), enabled, first frame (before the first
// every-frame step), every frame, disabled, destroyed. An inactive object runs nothing.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Created, enabled and on an object active in a live scene.
    bool isLive() const { return live_; }
    // False once the component has shown that its class has no contact step of its own.
    bool hearsContacts() const { return hearsContacts_; }

    // The reflected type (fields and callable methods); null for unregistered classes.
    const ComponentType* componentType() const;
    const std::string& typeName() const;

    // Timed sequences owned by this component: they end when the component is destroyed or its
    // object is hidden. The sequence runs at once up to its first wait.
    void startSequence(Sequence sequence);
    void stopAllSequences();

    // Delayed call of one of this component's registered methods, by name.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // Only classes that override it get a frame step: the engine stops calling a component whose
    // class has none after the first time, so an override must not call this one.
    virtual void onUpdate() { hasFrameStep_ = false; }
    // True for what draws a full-screen cover (a house ad): its frame step goes on while the
    // cover holds the rest of the game still.
    virtual bool runsWhileCovered() const { return false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // As with the frame step, the base marks a component that does not listen: the physics stops
    // following contacts between objects none of whose components listen.
    virtual void onCollisionEnter(const Collision& /*collision*/) { hearsContacts_ = false; }
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onCollisionEnter2D(const Collision2D& /*collision*/) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    mutable const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool hasFrameStep_ = true;
    bool hearsContacts_ = true;
    size_t engineSlot_ = SIZE_MAX;
};

}  // namespace engine
