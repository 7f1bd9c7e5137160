#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/System.h"

namespace engine {

class GameObject;
class Collider;
class Rigidbody;
template <class T>
class SchemaBuilder;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct RaycastHit {
    Collider* collider = nullptr;
    // The object of the rigid body that owns the collider, or the collider's own object when
    // it has none.
    GameObject* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// A new contact between two solid colliders, told to the components of both objects (the
// collider's own object and, when different, the object of its rigid body).
struct Collision {
    // The other collider's own object.
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* otherRigidbody = nullptr;
    glm::vec3 point{0.0f};
    // Velocity of the other side as seen from this one (other minus this), taken before the step
    // in which they met, so it is the speed of approach.
    glm::vec3 relativeVelocity{0.0f};
};

// A body the 3D physics moves (dynamic) or that follows its transform (kinematic). The colliders
// on its object and on children without a body of their own make up its shape, sized by their
// objects' world scale when the body is built. Changes to the fields below take effect at the
// next step; moving the transform of a dynamic body teleports it there before the next step.
// The settings are set through their setters so that the physics hears of a change at once
// rather than comparing every body's settings every step.
class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass) { change(mass_, mass); }
    // Linear damping.
    float drag() const { return drag_; }
    void setDrag(float drag) { change(drag_, drag); }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { change(angularDrag_, drag); }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { change(useGravity_, use); }
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic) { change(isKinematic_, kinematic); }
    // Moves in x and y only and turns about z only: bodies of the play plane, such as drops.
    bool lockToPlane() const { return lockToPlane_; }
    void setLockToPlane(bool lock) { change(lockToPlane_, lock); }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { change(freezeRotation_, freeze); }
    // A ball whose look does not show how it has turned, such as a drop: it still spins in its
    // contacts, but its orientation is left as it is, which spares working it out each step.
    // Only a body whose one collider is a sphere is spared; any other shape's contacts need it.
    bool turnUnseen() const { return turnUnseen_; }
    void setTurnUnseen(bool unseen) { change(turnUnseen_, unseen); }
    // Swept collision for fast small bodies.
    bool continuous() const { return continuous_; }
    void setContinuous(bool swept) { change(continuous_, swept); }

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& v);
    void addForce(const glm::vec3& force);
    bool isSleeping() const;
    void wakeUp();

    static void describe(SchemaBuilder<Rigidbody>& s);

    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

    // Owned by the physics world while the body is live.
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

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool lockToPlane_ = false;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    bool turnUnseen_ = false;
    Native* native_ = nullptr;
    glm::vec3 pendingVelocity_{0.0f};
    bool hasPendingVelocity_ = false;
    // Forces and velocities given before the body is built are applied when it is.
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingAngularVelocity_{0.0f};
    bool hasPendingAngularVelocity_ = false;
    friend class Physics3D;
    friend class BulletBodies;
};

// A shape of the 3D physics. It belongs to the nearest rigid body on its object or above it;
// with none, it is static. A trigger senses what enters it and stops nothing. Its size follows its
// object's world scale at the time it (or its body) is built; other changes to its fields take
// effect when it is enabled again.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    float friction = 0.5f;
    float restitution = 0.0f;

    Rigidbody* attachedRigidbody() const;

    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

    struct Native;
    Native* native() const { return native_; }
    void setNative(Native* n) { native_ = n; }

private:
    Native* native_ = nullptr;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    static void describe(SchemaBuilder<BoxCollider>& s);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void describe(SchemaBuilder<SphereCollider>& s);
};

// Axis 0 = x, 1 = y, 2 = z. `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void describe(SchemaBuilder<CapsuleCollider>& s);
};

class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void describe(SchemaBuilder<CylinderCollider>& s);
};

// The 3D physics world, one per engine, stepped at the fixed step. Trigger entries and new
// contacts are told after each step, once per new overlap or contact, to both objects.
class Physics3D : public System {
public:
    struct Settings {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f};
        // With every contact starting from the last step's impulses, 20 hold a pile of 2000 drops
        // in a closed vessel; 10 let it fall asleep only after 11 s.
        int solverIterations = 20;
        // Bodies resting under these speeds for a while go to sleep.
        float sleepLinear = 0.05f;
        float sleepAngular = 0.1f;
        // A deep pile never comes to rest by speed: its drops keep trembling in place. A body
        // none of whose points strayed further than this share of its bounding radius for
        // settleSeconds is ready to sleep too; its island sleeps once every body in it is.
        float settleTolerance = 0.25f;
        float settleSeconds = 1.0f;
        // Bodies that fall below this height are destroyed: they can no longer matter.
        float killHeight = -50.0f;
        // How the world finds the boxes that touch: a sweep and prune over the whole world, or a
        // grid over the play plane, whose work follows what moved. Both find the same pairs in
        // another order, so the piles move otherwise. A sweep sorts each axis over the whole
        // level, so a pile pouring past another passes every edge of it: the grid pours a
        // 5000-drop pile in less than half the sweep's time (Bullet's step 6.6 against 16.6 ms),
        // for a settling or trembling pile that costs up to a tenth more. Every level passes the
        // checker on either.
        enum class Broadphase { sweep, grid };
        Broadphase broadphase = Broadphase::grid;
    };

    explicit Physics3D(Settings settings);
    Physics3D() : Physics3D(Settings{}) {}
    ~Physics3D() override;

    // The running engine's 3D physics.
    static Physics3D& get();

    // Rays hit solid colliders and triggers alike. `maxDistance` may be infinite.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance) const;

    // Whether a sphere there would overlap a solid collider of something that does not move by
    // itself: a static collider or a kinematic body. Triggers and dynamic bodies do not count.
    // Tells where a new body fits without being pushed out of a wall.
    bool sphereMeetsFixedCollider(const glm::vec3& center, float radius) const;

    void fixedUpdate(float step) override;
    const Settings& settings() const { return settings_; }
    // Wall-clock cost of the last step inside the physics library alone, for benchmarks.
    double lastLibraryStepSeconds() const;
    // Live rigid bodies.
    size_t bodyCount() const;
    // How many dynamic bodies there are, and how many of them were awake after the last step and
    // faster than `speed`: whether the world has come to rest, without a walk over the scene.
    struct Stir {
        size_t dynamic = 0;
        size_t faster = 0;
    };
    Stir stir(float speed) const;
    // Each live rigid body, in no particular order, without a walk over the scene.
    void forEachBody(const std::function<void(const Rigidbody&)>& visit) const;

    struct World;
    // The world that new bodies and colliders join. Once every record has left a world that held
    // some, the next one starts a fresh world: what a scene does with physics then never depends
    // on the scenes before it, so the same level played twice from its start plays the same.
    World& world();

private:
    Settings settings_;
    std::unique_ptr<World> world_;
};

}  // namespace engine
