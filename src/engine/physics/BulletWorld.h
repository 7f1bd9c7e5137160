#pragma once

// The 3D physics world on Bullet, and what each live body and collider keeps there. Internal to
// the physics folder: nothing outside it sees a Bullet type.

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/ObjectWatch.h"
#include "engine/physics/BulletBallContact.h"
#include "engine/physics/BulletContactSolver.h"
#include "engine/physics/BulletDispatcher.h"
#include "engine/physics/BulletDynamicsWorld.h"
#include "engine/physics/BulletGrid.h"
#include "engine/physics/BulletSweep.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/TouchBook.h"

namespace engine {

class GameObject;
class Transform;

// What a Bullet collision object stands for, kept in its user index; the user pointer is the
// matching native record. The second user index is the id of its one collider (0: none, -1: a
// compound of several), so that the per-step contact scan reads nothing but Bullet's own data.
enum class BulletOwner : int { Body = 1, Collider = 2, Trigger = 3 };

// The third user index of a collision object of one collider: kDeaf while no component of the
// collider's object listens to contacts, so that two drops meeting in a pile are passed over
// reading nothing but Bullet's own objects. Any change to the object's components resets it.
constexpr int kHearingUnknown = -1;
constexpr int kDeaf = 1;

// Broadphase groups. Only pairs with at least one moving body meet, as in most engines: statics do
// not sense statics, triggers included.
namespace bullet_group {
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kStaticTrigger = 32;
constexpr int kMovingTrigger = 64;
constexpr int kAll = -1;
}  // namespace bullet_group

// The fields of a Rigidbody that shape its Bullet body; a change rebuilds it.
struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool lockToPlane = false;
    bool freezeRotation = false;
    bool continuous = false;
    bool turnUnseen = false;

    static BodySettings of(const Rigidbody& b) {
        return {b.mass(),        b.drag(),        b.angularDrag(), b.useGravity(), b.isKinematic(),
                b.lockToPlane(), b.freezeRotation(), b.continuous(), b.turnUnseen()};
    }
    bool operator==(const BodySettings&) const = default;
};

// Where Bullet reads a kinematic body's target and tells each awake body's new pose: Bullet walks
// its bodies for this anyway, so the world learns which bodies moved without a walk of its own.
class BodyMotion : public btMotionState {
public:
    BodyMotion(Rigidbody::Native& native, const btTransform& pose) : native_(native), pose_(pose) {}
    void getWorldTransform(btTransform& pose) const override { pose = pose_; }
    void setWorldTransform(const btTransform&) override;
    // A kinematic body's target.
    void setTarget(const btTransform& pose) { pose_ = pose; }

private:
    Rigidbody::Native& native_;
    btTransform pose_;
};

// A body hears of what game code does to it (its transform set, a setting changed, a velocity
// given) and is then looked at before the next step; a body nobody touched costs nothing there.
struct Rigidbody::Native : ObjectWatch {
    // A dynamic body follows only its own transform; a kinematic one its place in the world.
    explicit Native(bool kinematic) : ObjectWatch(kinematic) {}
    void objectChanged(Change change) override;
    // Registers the watch for a body that is now kinematic or not.
    void watchAs(bool kinematic);

    // What the write-back after each step reads, then what the settle check reads, each group
    // together: both walk every awake body, and a record spread over more lines of memory than
    // it needs costs a wait on each.
    std::unique_ptr<btRigidBody> body;  // null until built
    Transform* transform = nullptr;
    // Triggers on the body's object or children: their ghosts follow the body.
    std::vector<Collider*> triggers;
    // The local pose the physics last gave the transform; anything else is a teleport.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Woken since the last step by something it touched going or moving: its stillness, and
    // that of everything in its island, is measured afresh.
    bool woken = false;
    bool turnKnown = false;
    // The local rotation last written back, and the orientation and parent rotation (inverted)
    // it was worked out from; it stands for as long as neither changes.
    glm::quat turnParentInverse{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat turnLocal{1.0f, 0.0f, 0.0f, 0.0f};
    btMatrix3x3 turnBasis;

    // The velocity before each of the next two steps, by the step's parity: a step's events read
    // its own while the end of the step notes the next one's. A body asleep before a step has none.
    struct VelocityBefore {
        btVector3 velocity{0, 0, 0};
        uint64_t step = 0;
    };
    VelocityBefore velocityBefore[2];
    void noteVelocityBefore(uint64_t step, const btVector3& velocity) { velocityBefore[step & 1] = {velocity, step}; }
    // Where the body was when it last moved more than the settle tolerance, and for how long
    // it has stayed near there.
    btTransform settleAnchor = btTransform::getIdentity();
    uint64_t settledInStep = 0;  // the last step in which its stillness was measured
    float stillSeconds = -1.0f;  // below 0: take a new anchor at the next step
    float boundingRadius = 0.0f;
    // How far a turn of one radian moves the body's surface: nothing for a ball about its centre.
    float turnLever = 0.0f;

    Physics3D::World* world = nullptr;
    Rigidbody* owner = nullptr;
    BodySettings applied;
    std::unique_ptr<BodyMotion> motion;
    std::unique_ptr<btCompoundShape> compound;
    // Solid colliders in the body's shape, in the compound's child order.
    std::vector<Collider*> parts;
    btTransform kinematicPose = btTransform::getIdentity();
    size_t slot = SIZE_MAX;  // index in World::bodies
    bool dirty = false;
    bool touched = false;  // in World::touchedBodies
};

// A static collider (and a trigger of no body) follows its object's place in the world.
struct Collider::Native : ObjectWatch {
    Native() : ObjectWatch(true) {}
    void objectChanged(Change change) override;

    Physics3D::World* world = nullptr;
    Collider* owner = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers have a collision object of their own; solid parts of a body
    // live in the body's shape.
    std::unique_ptr<btCollisionObject> object;
    Rigidbody* body = nullptr;
    // Pose relative to the body (parts, and triggers that follow a body).
    btTransform local = btTransform::getIdentity();
    size_t slot = SIZE_MAX;            // index in World::colliders
    size_t standaloneSlot = SIZE_MAX;  // index in World::standalone
    bool dirty = false;
    bool touched = false;   // in World::touchedColliders
    bool watching = false;  // registered on its object's transform
    bool trigger = false;  // as it was when last built
    // Nonzero when no component of the collider's object (or its body's) listens to contacts,
    // for as long as those objects hold this many components.
    size_t deafWith = 0;
};

// A pair found touching in this step. For overlaps, `a` is the trigger.
struct BulletContact {
    Collider::Native* a = nullptr;
    Collider::Native* b = nullptr;
    btVector3 point{0, 0, 0};
};

// An event waiting to be told; references, because telling one may destroy the next one's objects.
struct BulletEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    glm::vec3 point{0.0f};
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    bool trigger = false;
};

struct Physics3D::World {
    // The broadphase's extent (bodies beyond it still collide, less efficiently) and how many
    // collision objects the world holds at once: the sweep allocates them all up front (about 140
    // bytes each); a level of 2000 drops holds some 2100.
    static constexpr btScalar kWorldHalfSize = 1000.0f;
    static constexpr unsigned kMaxObjects = 16384;

    explicit World(const Physics3D::Settings& settings);
    ~World();

    // Component hooks.
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);

    // Builds what was enabled or changed since the last call. Every step and query does it first.
    void flush();
    void step(float seconds);
    void raycast(const Ray& ray, float maxDistance, bool all, std::vector<RaycastHit>& out);
    bool sphereMeetsFixed(const glm::vec3& center, float radius);
    // Bullet's news of a manifold that got its first point or lost its last.
    void manifoldStarted(const btPersistentManifold& manifold);
    void manifoldEnded(const btPersistentManifold& manifold);
    // Wakes the body and has its stillness measured afresh: a body woken from resting counts
    // as moving again, whatever it had settled before.
    void wake(Rigidbody::Native& body);
    // Looks at the body (or static) before the next step.
    void touch(Rigidbody::Native& body);
    void touch(Collider::Native& collider);
    // The velocity the body had before the current step.
    btVector3 velocityBefore(const Rigidbody::Native& body) const;

    Physics3D::Settings settings;
    btDefaultCollisionConfiguration configuration;
    // Bullet's default hands a ball against a box to its general convex solver (GJK, and EPA once
    // they overlap); its exact ball-box test is several times cheaper, and every drop resting on
    // a wall or a pin is such a pair.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    // Drops against drops, the most common pair by far: the same contact as Bullet's own, told
    // as started and ended only when the balls meet and part.
    BulletBallContact::CreateFunc ballBall;
    // Bullet's, asking for the next pairs' records while it tests one (BulletDispatcher.h).
    BulletDispatcher dispatcher{&configuration};
    // Either broadphase works on exact bounds: Bullet's default tree pads every box, which at
    // 2000 drops made 1.8 x the pairs, each one a contact record that the solver and the contact
    // scan walk. The sweep (BulletSweep.h) has no ray accelerator: rays are rare (taps), and it
    // would cost every moving body an update. The grid's cells (BulletGrid.h) are about twice a
    // drop (0.24 across, 0.28 with its contact margin): a drop is listed in one to four of them
    // and meets the few drops listed there; 0.3 to 1.0 ran a 2000-drop pile slower.
    static constexpr btScalar kGridCell = 0.5f;
    std::unique_ptr<btBroadphaseInterface> broadphase = makeBroadphase(settings.broadphase);
    // The broadphase when it is the sweep, whose new boxes go in together before each step.
    BulletSweep* sweep = dynamic_cast<BulletSweep*>(broadphase.get());
    // Bullet's solver, less the friction rows of slippery contacts (BulletContactSolver.h).
    BulletContactSolver solver;
    BulletDynamicsWorld dynamics{&dispatcher, broadphase.get(), &solver, &configuration};

    std::vector<Rigidbody::Native*> bodies;
    // Bodies game code touched since the last step, and every kinematic body (a few pins).
    std::vector<Rigidbody::Native*> touchedBodies;
    std::vector<Rigidbody::Native*> kinematicBodies;
    size_t dynamicBodies = 0;
    // Statics whose object moved since the last step.
    std::vector<Collider::Native*> touchedColliders;
    // Dynamic bodies awake after the current step, in Bullet's order, and the step's number.
    std::vector<Rigidbody::Native*> moved;
    uint64_t stepCount = 0;
    std::vector<Collider::Native*> colliders;
    // Colliders with a collision object of their own (statics and triggers).
    std::vector<Collider::Native*> standalone;
    bool used = false;      // has held a record since it was made
    bool stepping = false;  // inside step(): a contact handler may replace the scene meanwhile
    std::vector<Ref<Collider>> dirtyColliders;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    // Shapes a body's compound may still point at until the body is rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::unique_ptr<btCollisionShape> emptyShape;
    uint32_t nextColliderId = 1;
    double librarySeconds = 0.0;

    // Pairs of single colliders, told by Bullet as their manifolds fill and empty.
    TouchBook contactBook;
    TouchBook overlapBook;
    // Manifolds with a body of several colliders, whose points each name a part: looked at
    // every step, as they are few.
    std::vector<const btPersistentManifold*> compoundContacts;
    std::vector<const btPersistentManifold*> compoundOverlaps;
    PairTracker contacts;
    PairTracker overlaps;
    std::vector<BulletContact> entered;
    std::vector<BulletEvent> events;
    std::vector<Ref<Component>> listeners;
    btManifoldArray manifoldScratch;

private:
    static std::unique_ptr<btBroadphaseInterface> makeBroadphase(
        Physics3D::Settings::Broadphase kind);
    // False, with a message naming the object, when the broadphase is full.
    bool hasRoom(const GameObject& object);
    void markDirty(Collider& collider);
    void markDirty(Rigidbody::Native& body);
    void markLiveCollidersDirty(const GameObject& object, const Rigidbody& body);
    void resolve(Collider::Native& collider);
    void detachFromBody(Collider::Native& collider);
    void removeStandalone(Collider::Native& collider);
    void build(Rigidbody::Native& body);
    void syncBeforeStep();
    void syncTouched(Rigidbody::Native& body);
    void syncAfterStep();
    void markSettledBodies(float seconds);
    // Wakes the bodies whose bounds touch the object's (and, given `to`, its bounds there): before
    // it goes or moves, since Bullet leaves what rested on it asleep in the air. Bodies about to
    // sleep and awake ones are woken too: one that has stood still long enough is put to sleep
    // with its island at the next step unless its stillness is measured afresh.
    void wakeAround(const btCollisionObject& object, const btTransform* to = nullptr);
    // Island tags with a body woken in the last step (markSettledBodies' scratch).
    std::vector<int> wokenIslands;
    void collectContacts();
    void collectOverlaps();
    void queueEvents(bool trigger);
    void deliverEvents();
    // Whether contacts of the collider would reach no listener; learnt from the events it was told.
    static bool isDeaf(const Collider::Native& collider);
    static void learnDeafness(Collider& collider);
    void tell(GameObject& object, const Ref<Collider>& other, const BulletEvent& event, bool sideA);
};

// Collider lookups shared by rays and events.
Collider* colliderOf(const btCollisionObject& object, int childIndex);
Collider::Native* colliderNativeOf(const btCollisionObject& object, int childIndex);

// Gives the physics access to what a Rigidbody keeps for a body still to be built.
class BulletBodies {
public:
    static void applyPending(Rigidbody& owner, btRigidBody& body);
};

}  // namespace engine
