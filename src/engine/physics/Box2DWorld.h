#pragma once

// The 2D physics world on Box2D, and what each live 2D body and collider keeps there. Internal to
// the physics folder.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/ObjectWatch.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class GameObject;
class Transform;

// The fields of a Rigidbody2D that the Box2D body mirrors; a change is applied at the next step.
struct Body2DSettings {
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    bool isKinematic = false;
    bool freezeRotation = false;

    static Body2DSettings of(const Rigidbody2D& body);
    bool operator==(const Body2DSettings&) const = default;
};

// Heard of when game code sets its transform or a setting, and only then looked at before a step.
struct Rigidbody2D::Native : ObjectWatch {
    void objectChanged(Change change) override;

    Physics2D::World* world = nullptr;
    Rigidbody2D* owner = nullptr;
    Transform* transform = nullptr;
    b2Body* body = nullptr;  // null until built
    Body2DSettings applied;
    std::vector<Collider2D*> parts;
    // The local pose the physics last gave the transform; anything else is a teleport.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The object's rotation with its turn about z taken out, so a tilted sprite stays tilted.
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    size_t slot = SIZE_MAX;
    bool dirty = false;
    bool touched = false;    // in World::touchedBodies
    bool kinematic = false;  // in World::kinematicBodies
};

// Follows its object's layer, and a static one its place in the world.
struct Collider2D::Native : ObjectWatch {
    Native() : ObjectWatch(true) {}
    void objectChanged(Change change) override;

    Physics2D::World* world = nullptr;
    Collider2D* owner = nullptr;
    uint32_t id = 0;
    b2Fixture* fixture = nullptr;
    // A collider without a body gets a static body of its own, placed at its object.
    b2Body* staticBody = nullptr;
    Rigidbody2D* body = nullptr;
    int layer = 0;
    size_t slot = SIZE_MAX;
    bool dirty = false;
    bool touched = false;  // in World::touchedColliders
};

struct Contact2DEvent {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    glm::vec2 point{0.0f};
    bool trigger = false;
};

struct Physics2D::World : public b2ContactListener, public b2ContactFilter {
    explicit World(glm::vec2 gravity);
    ~World() override;

    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void flush();
    void step(float seconds);
    std::optional<RaycastHit2D> overlapPoint(glm::vec2 point);
    void setLayerCollision(int a, int b, bool collide);
    void touch(Rigidbody2D::Native& body);
    void touch(Collider2D::Native& collider);
    bool layersCollide(int a, int b) const;

    // b2ContactListener: runs inside Box2D's step, so it only notes the contact.
    void BeginContact(b2Contact* contact) override;
    // b2ContactFilter: the exact layer matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    b2World world;
    std::array<uint32_t, 32> masks;
    std::vector<Rigidbody2D::Native*> bodies;
    std::vector<Collider2D::Native*> colliders;
    // What game code touched since the last step, and the kinematic bodies, which reach for their
    // transforms every step.
    std::vector<Rigidbody2D::Native*> touchedBodies;
    std::vector<Rigidbody2D::Native*> kinematicBodies;
    std::vector<Collider2D::Native*> touchedColliders;
    std::vector<Rigidbody2D::Native*> stepScratch;
    std::vector<Ref<Collider2D>> dirtyColliders;
    std::vector<Ref<Rigidbody2D>> dirtyBodies;
    std::vector<Contact2DEvent> events;
    std::vector<Ref<Component>> listeners;
    uint32_t nextColliderId = 1;
    bool used = false;      // has held a record since it was made
    bool stepping = false;  // inside step(): a contact handler may replace the scene meanwhile
    float lastStep = 1.0f / 60.0f;

private:
    void markDirty(Collider2D& collider);
    void markDirty(Rigidbody2D::Native& body);
    void resolve(Collider2D::Native& collider);
    void dropFixture(Collider2D::Native& collider);
    void makeFixture(Collider2D::Native& collider, b2Body& body);
    void build(Rigidbody2D::Native& body);
    void applySettings(Rigidbody2D::Native& body);
    b2Filter filterFor(int layer) const;
    int checkedLayer(const GameObject& object) const;
    void syncBeforeStep(float seconds);
    void syncBody(Rigidbody2D::Native& body, float seconds);
    void syncCollider(Collider2D::Native& collider);
    void syncAfterStep();
    void deliverEvents();
    void tell(GameObject& object, const Ref<Collider2D>& other, const Contact2DEvent& event);
};

class Box2DBodies {
public:
    static void applyPending(Rigidbody2D& owner, b2Body& body);
};

}  // namespace engine
