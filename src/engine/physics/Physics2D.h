#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/System.h"

namespace engine {

class GameObject;
class Collider2D;
class Rigidbody2D;
template <class T>
class SchemaBuilder;

// A new contact between two solid 2D colliders, told to the components of both objects.
struct Collision2D {
    // The other collider's own object.
    GameObject* other = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    glm::vec2 point{0.0f};
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // The object of the body that owns the collider, or the collider's own object.
    GameObject* object = nullptr;
    glm::vec2 point{0.0f};
};

// A body of the 2D physics, in the x-y plane. The colliders on its object and on children without a
// body of their own are its shape. Changes to the fields take effect at the next step; moving the
// transform of a dynamic body teleports it before the next step. The settings are set through
// their setters, so the physics hears of a change rather than comparing every body every step.
class Rigidbody2D : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass) { change(mass_, mass); }
    float gravityScale() const { return gravityScale_; }
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag) { change(linearDrag_, drag); }
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic) { change(isKinematic_, kinematic); }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { change(freezeRotation_, freeze); }

    glm::vec2 velocity() const;
    void setVelocity(const glm::vec2& v);
    void addForce(const glm::vec2& force);
    // Takes effect at once on a live body.
    void setGravityScale(float scale);

    static void describe(SchemaBuilder<Rigidbody2D>& s);

    ~Rigidbody2D() override;
    void onEnable() override;
    void onDisable() override;

    struct Native;
    Native* native() const { return native_; }
    void setNative(Native* n) { native_ = n; }

private:
    template <class T>
    void change(T& field, T value) {
        field = value;
        settingsChanged();
    }
    void settingsChanged();

    friend class Box2DBodies;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    Native* native_ = nullptr;
    // Velocity and force given before the body is built are applied when it is.
    glm::vec2 pendingVelocity_{0.0f};
    glm::vec2 pendingForce_{0.0f};
    bool hasPendingVelocity_ = false;
};

// A 2D shape. It belongs to the nearest 2D body on its object or above; with none it is static.
// The collision layer is its object's layer. Sizes follow the object's world scale in x and y when
// the collider is built; other changes take effect when it is enabled again.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    glm::vec2 offset{0.0f};
    float friction = 0.4f;
    float restitution = 0.0f;

    ~Collider2D() override;
    void onEnable() override;
    void onDisable() override;

    struct Native;
    Native* native() const { return native_; }
    void setNative(Native* n) { native_ = n; }

private:
    Native* native_ = nullptr;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void describe(SchemaBuilder<CircleCollider2D>& s);
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f};
    static void describe(SchemaBuilder<BoxCollider2D>& s);
};

// The 2D physics world in the x-y plane, stepped at the fixed step. Layers come from the
// engine's named layers; two layers collide unless the matrix says otherwise.
class Physics2D : public System {
public:
    explicit Physics2D(glm::vec2 gravity = {0.0f, -9.81f});
    ~Physics2D() override;

    static Physics2D& get();

    // The collider at a world point (a ray of zero length), if any; triggers count. Of several, the
    // one whose object has the lowest z.
    std::optional<RaycastHit2D> overlapPoint(glm::vec2 point) const;
    // Layers are indices 0..31; a pair collides unless it is switched off here.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    void fixedUpdate(float step) override;
    // Live 2D bodies.
    size_t bodyCount() const;

    struct World;
    // The world that new bodies and colliders join. Once every record has left a world that held
    // some, the next one starts a fresh world: what a scene does with physics then never depends
    // on the scenes before it, so the same level played twice from its start plays the same.
    World& world();

private:
    std::unique_ptr<World> world_;
};

}  // namespace engine
