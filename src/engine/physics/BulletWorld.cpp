#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/NativeLists.h"
#include "engine/physics/PhysicsText.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

using native_lists::eraseValue;
using native_lists::swapRemove;

// Bullet's damping is the share of speed lost per second; drag is a rate (v' = -drag * v).
btScalar damping(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && t.getRotation().getAngle() < 1e-5f;
}

btTransform objectPose(const Transform& t) {
    return bullet::pose(t.position(), t.rotation());
}

class WakeNeighbours : public btBroadphaseAabbCallback {
public:
    WakeNeighbours(Physics3D::World& world, const btCollisionObject& self) : world_(world), self_(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_ || object->isStaticOrKinematicObject()) return true;
        if (object->getUserIndex() == static_cast<int>(BulletOwner::Body) && object->getUserPointer())
            world_.wake(*static_cast<Rigidbody::Native*>(object->getUserPointer()));
        else
            object->activate(true);
        return true;
    }

private:
    Physics3D::World& world_;
    const btCollisionObject& self_;
};

// The world a collision object of this engine belongs to, or null for one of no world (a probe).
Physics3D::World* worldOf(const btCollisionObject& object) {
    void* native = object.getUserPointer();
    if (!native) return nullptr;
    switch (static_cast<BulletOwner>(object.getUserIndex())) {
        case BulletOwner::Body: return static_cast<Rigidbody::Native*>(native)->world;
        case BulletOwner::Collider:
        case BulletOwner::Trigger: return static_cast<Collider::Native*>(native)->world;
    }
    return nullptr;
}

Physics3D::World* worldOf(const btPersistentManifold& m) {
    Physics3D::World* world = worldOf(*m.getBody0());
    return world ? world : worldOf(*m.getBody1());
}

// Bullet tells manifold news through process-wide hooks; each manifold's bodies say which world
// it is for, so worlds on several threads each hear only their own.
void installManifoldNews() {
    static std::once_flag once;
    std::call_once(once, [] {
        gContactStartedCallback = [](btPersistentManifold* const& m) {
            if (Physics3D::World* world = worldOf(*m)) world->manifoldStarted(*m);
        };
        gContactEndedCallback = [](btPersistentManifold* const& m) {
            if (Physics3D::World* world = worldOf(*m)) world->manifoldEnded(*m);
        };
    });
}

}  // namespace

std::unique_ptr<btBroadphaseInterface> Physics3D::World::makeBroadphase(
    Physics3D::Settings::Broadphase kind) {
    const btVector3 low(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize);
    const btVector3 high(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
    if (kind == Physics3D::Settings::Broadphase::sweep)
        return std::make_unique<BulletSweep>(low, high, kMaxObjects);
    return std::make_unique<BulletGrid>(low, high, kGridCell);
}

Physics3D::World::World(const Physics3D::Settings& s) : settings(s) {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dispatcher.useBallContacts(ballBall);
    dynamics.setGravity(bullet::toBt(s.gravity));
    dynamics.getSolverInfo().m_numIterations = std::max(s.solverIterations, 1);
    // A resting pile needs far fewer than the full iterations: stop once the impulses settle.
    // This took a resting pile of 1000 drops from about 8 ms to about 6.5 ms a step, 2000 from
    // 23 ms to 17 ms, with no drop through a floor. It ends small islands early; a settling pile
    // of 1000 or 2000 drops ran all 30 iterations when its drops' contacts started each step
    // afresh: its summed residual levelled off at about 0.07 or 0.5 after ten.
    dynamics.getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
    // Contacts barely change from one step to the next, so most of the last step's impulses are
    // a good first guess (drops against drops keep theirs too: BulletBallContact.h). In full, the
    // pile of 2000 drops kept trembling and never fell asleep.
    dynamics.getSolverInfo().m_warmstartingFactor = 0.85f;
    dynamics.getSolverInfo().m_solverMode |= SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    // Sleeping piles and statics keep their bounds; the engine refreshes what it moves itself.
    dynamics.setForceUpdateAllAabbs(false);
    installManifoldNews();
    emptyShape = std::make_unique<btEmptyShape>();
}

Physics3D::World::~World() {
    // Out of the world first, while every shape is still there; then the records go.
    for (Rigidbody::Native* b : bodies)
        if (b->body) dynamics.removeRigidBody(b->body.get());
    for (Collider::Native* c : standalone) dynamics.removeCollisionObject(c->object.get());
    for (Rigidbody::Native* b : bodies) {
        b->transform->removeWatch(*b);
        b->owner->setNative(nullptr);
        delete b;
    }
    for (Collider::Native* c : colliders) {
        if (c->watching) c->owner->transform().removeWatch(*c);
        c->owner->setNative(nullptr);
        delete c;
    }
}

void Rigidbody::Native::objectChanged(Change change) {
    if (change == Change::components) {
        // Whoever joined may listen to contacts.
        if (body) body->setUserIndex3(kHearingUnknown);
        return;
    }
    if (change != Change::layer) world->touch(*this);
}

void Rigidbody::Native::watchAs(bool kinematic) {
    if (kinematic == followsParents()) return;
    transform->removeWatch(*this);
    setFollowsParents(kinematic);
    transform->addWatch(*this);
}

void Collider::Native::objectChanged(Change change) {
    if (change == Change::components) {
        if (object) object->setUserIndex3(kHearingUnknown);
        return;
    }
    if (change != Change::layer) world->touch(*this);
}

void Physics3D::World::touch(Rigidbody::Native& body) {
    if (body.touched) return;
    body.touched = true;
    touchedBodies.push_back(&body);
}

void Physics3D::World::touch(Collider::Native& collider) {
    if (collider.touched) return;
    collider.touched = true;
    touchedColliders.push_back(&collider);
}

btVector3 Physics3D::World::velocityBefore(const Rigidbody::Native& body) const {
    const Rigidbody::Native::VelocityBefore& noted = body.velocityBefore[stepCount & 1];
    return noted.step == stepCount ? noted.velocity : btVector3(0, 0, 0);
}

void Physics3D::World::wake(Rigidbody::Native& body) {
    if (!body.body || body.applied.isKinematic) return;
    body.body->activate(true);
    body.woken = true;
}

void Physics3D::World::wakeAround(const btCollisionObject& object, const btTransform* to) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 low = proxy->m_aabbMin, high = proxy->m_aabbMax;
    if (to && object.getCollisionShape()) {
        btVector3 toLow, toHigh;
        object.getCollisionShape()->getAabb(*to, toLow, toHigh);
        low.setMin(toLow);
        high.setMax(toHigh);
    }
    WakeNeighbours wake(*this, object);
    broadphase->aabbTest(low, high, wake);
}

bool Physics3D::World::hasRoom(const GameObject& object) {
    if (static_cast<unsigned>(dynamics.getNumCollisionObjects()) < kMaxObjects) return true;
    platform::log::error("3D physics: '" + object.path() + "' left out: the world already holds " +
                         std::to_string(kMaxObjects) + " bodies and colliders");
    return false;
}

void Physics3D::World::addBody(Rigidbody& owner) {
    auto* n = new Rigidbody::Native(false);
    n->world = this;
    n->owner = &owner;
    n->transform = &owner.transform();
    n->transform->addWatch(*n);
    n->slot = bodies.size();
    bodies.push_back(n);
    owner.setNative(n);
    markDirty(*n);
    // Colliders here and below may belong to this body now.
    markLiveCollidersDirty(owner.gameObject(), owner);
}

void Physics3D::World::markLiveCollidersDirty(const GameObject& object, const Rigidbody& body) {
    if (!object.activeInHierarchy()) return;
    // Only a collider with a record has anything to rebuild, and only a live one has a record: a
    // new drop's collider goes live just after its body, so none of its components is asked
    // what it is (a cast that compares type names).
    for (const auto& c : object.components())
        if (c->isLive() && c.get() != &body)
            if (auto* collider = dynamic_cast<Collider*>(c.get())) markDirty(*collider);
    for (const auto& child : object.children()) markLiveCollidersDirty(*child, body);
}

void Physics3D::World::removeBody(Rigidbody& owner) {
    Rigidbody::Native* n = owner.native();
    if (!n) return;
    if (n->body) {
        wakeAround(*n->body);
        dynamics.removeRigidBody(n->body.get());
    }
    // Its colliders go to the next body up, or become static, unless they go too.
    for (auto* list : {&n->parts, &n->triggers})
        for (Collider* c : *list) {
            c->native()->body = nullptr;
            markDirty(*c);
        }
    swapRemove(bodies, *n);
    std::erase(moved, n);
    if (n->touched) std::erase(touchedBodies, n);
    if (n->applied.isKinematic) std::erase(kinematicBodies, n);
    if (n->body && !n->applied.isKinematic) --dynamicBodies;
    n->transform->removeWatch(*n);
    owner.setNative(nullptr);
    delete n;
}

void Physics3D::World::addCollider(Collider& owner) {
    auto* n = new Collider::Native;
    n->world = this;
    n->owner = &owner;
    n->id = nextColliderId++;
    n->slot = colliders.size();
    colliders.push_back(n);
    owner.setNative(n);
    markDirty(owner);
}

void Physics3D::World::removeCollider(Collider& owner) {
    Collider::Native* n = owner.native();
    if (!n) return;
    detachFromBody(*n);
    removeStandalone(*n);
    // A body's shape may still point at it until the body is rebuilt.
    if (n->shape) retiredShapes.push_back(std::move(n->shape));
    swapRemove(colliders, *n);
    owner.setNative(nullptr);
    delete n;
}

void Physics3D::World::markDirty(Collider& collider) {
    if (Collider::Native* n = collider.native()) native_lists::queueOnce(*n, &collider, dirtyColliders);
}

void Physics3D::World::markDirty(Rigidbody::Native& body) {
    native_lists::queueOnce(body, body.owner, dirtyBodies);
}

void Physics3D::World::flush() {
    if (dirtyColliders.empty() && dirtyBodies.empty()) return;
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        Collider* c = dirtyColliders[i].get();
        Collider::Native* n = c ? c->native() : nullptr;
        if (!n || !n->dirty) continue;
        n->dirty = false;
        resolve(*n);
    }
    dirtyColliders.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Rigidbody* b = dirtyBodies[i].get();
        Rigidbody::Native* n = b ? b->native() : nullptr;
        if (!n || !n->dirty) continue;
        n->dirty = false;
        build(*n);
    }
    dirtyBodies.clear();
    retiredShapes.clear();
}

void Physics3D::World::detachFromBody(Collider::Native& n) {
    if (!n.body) return;
    Rigidbody::Native* body = n.body->native();
    n.body = nullptr;
    if (!body) return;
    if (n.object) {
        eraseValue(body->triggers, n.owner);
    } else {
        eraseValue(body->parts, n.owner);
        markDirty(*body);
    }
}

void Physics3D::World::removeStandalone(Collider::Native& n) {
    if (n.watching) {
        n.owner->transform().removeWatch(n);
        n.watching = false;
    }
    if (n.touched) {
        std::erase(touchedColliders, &n);
        n.touched = false;
    }
    if (!n.object) return;
    wakeAround(*n.object);
    dynamics.removeCollisionObject(n.object.get());
    swapRemove(standalone, n, &Collider::Native::standaloneSlot);
    n.object.reset();
}

void Physics3D::World::resolve(Collider::Native& n) {
    Collider& c = *n.owner;
    detachFromBody(n);
    removeStandalone(n);
    if (n.shape) retiredShapes.push_back(std::move(n.shape));
    n.trigger = c.isTrigger;
    Rigidbody* body = native_lists::liveBodyAbove<Rigidbody>(c.gameObject());
    if (body && !n.trigger) {
        // Shaped and placed when the body is built.
        n.body = body;
        body->native()->parts.push_back(&c);
        markDirty(*body->native());
        return;
    }

    if (!hasRoom(c.gameObject())) return;
    n.shape = makeBulletShape(c);
    const btTransform placed = colliderWorldPose(c);
    int group = bullet_group::kStatic;
    int mask = bullet_group::kAll & ~(bullet_group::kStatic | bullet_group::kStaticTrigger);
    if (n.trigger) {
        n.object = std::make_unique<btCollisionObject>();
        n.object->setCollisionFlags(n.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (body) {
            n.body = body;
            body->native()->triggers.push_back(&c);
            n.local = objectPose(body->transform()).inverse() * placed;
            group = bullet_group::kMovingTrigger;
            mask = bullet_group::kAll;
        } else {
            group = bullet_group::kStaticTrigger;
        }
    } else {
        n.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *n.object;
    object.setCollisionShape(n.shape.get());
    object.setWorldTransform(placed);
    object.setFriction(c.friction);
    object.setRestitution(c.restitution);
    object.setUserIndex(static_cast<int>(n.trigger ? BulletOwner::Trigger : BulletOwner::Collider));
    object.setUserIndex2(static_cast<int>(n.id));
    object.setUserPointer(&n);
    dynamics.addCollisionObject(&object, group, mask);
    // The sweep keeps a new object's bounds only once they are set again; box queries (and the
    // wake-up of what rests on a static when it goes) read them.
    dynamics.updateSingleAabb(&object);
    // What does not move by itself skips the per-step bounds update; the engine refreshes it when
    // its transform moves. Triggers on bodies stay awake so they sense resting bodies too.
    if (!n.body) {
        object.forceActivationState(ISLAND_SLEEPING);
        // It follows its object: moving that is a teleport, looked at before the next step.
        c.transform().addWatch(n);
        n.watching = true;
    }
    n.standaloneSlot = standalone.size();
    standalone.push_back(&n);
}

void Physics3D::World::build(Rigidbody::Native& n) {
    Rigidbody& owner = *n.owner;
    BodySettings s = BodySettings::of(owner);
    if (n.body && !n.applied.isKinematic) --dynamicBodies;
    if (n.applied.isKinematic && n.body) std::erase(kinematicBodies, &n);
    n.applied = s;
    n.watchAs(s.isKinematic);
    // Looked at before the next step, like any body game code touched: its velocity then.
    touch(n);
    if (!n.body && !hasRoom(owner.gameObject())) return;
    if (!s.isKinematic && !(s.mass > 0.0f)) {
        platform::log::error("Rigidbody on '" + owner.gameObject().path() + "': mass " +
                             formatNumber(s.mass) + " must be above 0; using 1");
        s.mass = 1.0f;
    }

    // Keep the motion of a body that is only being reshaped.
    const bool keepMotion = n.body && !n.body->isStaticOrKinematicObject() && !s.isKinematic;
    const btVector3 linear = keepMotion ? n.body->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 angular = keepMotion ? n.body->getAngularVelocity() : btVector3(0, 0, 0);
    if (n.body) {
        wakeAround(*n.body);
        dynamics.removeRigidBody(n.body.get());
    }

    const btTransform bodyPose = objectPose(*n.transform);
    const btTransform toBody = bodyPose.inverse();
    btCollisionShape* shape = emptyShape.get();
    std::unique_ptr<btCompoundShape> compound;
    for (Collider* part : n.parts) {
        Collider::Native& pn = *part->native();
        if (pn.shape) retiredShapes.push_back(std::move(pn.shape));
        pn.shape = makeBulletShape(*part);
        pn.local = toBody * colliderWorldPose(*part);
    }
    if (n.parts.size() == 1 && isIdentity(n.parts[0]->native()->local)) {
        shape = n.parts[0]->native()->shape.get();
    } else if (!n.parts.empty()) {
        compound = std::make_unique<btCompoundShape>(n.parts.size() > 4, static_cast<int>(n.parts.size()));
        for (Collider* part : n.parts)
            compound->addChildShape(part->native()->local, part->native()->shape.get());
        shape = compound.get();
    }

    const btScalar mass = s.isKinematic ? 0.0f : s.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && shape != emptyShape.get()) shape->calculateLocalInertia(mass, inertia);
    auto motion = std::make_unique<BodyMotion>(n, bodyPose);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = damping(s.drag);
    info.m_angularDamping = damping(s.angularDrag);
    info.m_linearSleepingThreshold = settings.sleepLinear;
    info.m_angularSleepingThreshold = settings.sleepAngular;
    if (!n.parts.empty()) {
        info.m_friction = n.parts[0]->friction;
        info.m_restitution = n.parts[0]->restitution;
    }
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(BulletOwner::Body));
    body->setUserIndex2(compound ? -1 : n.parts.empty() ? 0 : static_cast<int>(n.parts[0]->native()->id));
    body->setUserPointer(&n);
    if (!s.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (s.lockToPlane) {
        body->setLinearFactor(btVector3(1, 1, 0));
        body->setAngularFactor(btVector3(0, 0, s.freezeRotation ? 0.0f : 1.0f));
    } else if (s.freezeRotation) {
        body->setAngularFactor(btVector3(0, 0, 0));
    }
    // A lone sphere looks the same however it has turned, and its contacts do not depend on it;
    // nor does a sphere feel a gyroscopic turn, so there is none to work out.
    if (s.turnUnseen && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        body->setFlags((body->getFlags() | BulletDynamicsWorld::kTurnUnseen) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (s.continuous) {
        btVector3 centre;
        btScalar radius = 0.0f;
        shape->getBoundingSphere(centre, radius);
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.4f);
    }

    int group = bullet_group::kDynamic;
    int mask = bullet_group::kAll;
    if (s.isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        group = bullet_group::kKinematic;
        mask = bullet_group::kAll & ~(bullet_group::kStatic | bullet_group::kKinematic);
    }
    // The old body goes only now: its compound may hold shapes retired above.
    n.body = std::move(body);
    n.motion = std::move(motion);
    n.compound = std::move(compound);
    if (s.isKinematic) kinematicBodies.push_back(&n);
    else ++dynamicBodies;
    dynamics.addRigidBody(n.body.get(), group, mask);
    dynamics.updateSingleAabb(n.body.get());

    if (keepMotion) {
        n.body->setLinearVelocity(linear);
        n.body->setAngularVelocity(angular);
    }
    BulletBodies::applyPending(owner, *n.body);
    n.kinematicPose = bodyPose;
    n.writtenPosition = n.transform->localPosition();
    n.writtenRotation = n.transform->localRotation();
    btVector3 centre;
    shape->getBoundingSphere(centre, n.boundingRadius);
    n.turnLever = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? 0.0f : n.boundingRadius;
    n.stillSeconds = -1.0f;
    for (Collider* trigger : n.triggers) {
        Collider::Native& tn = *trigger->native();
        tn.local = toBody * tn.object->getWorldTransform();
    }
}

void BodyMotion::setWorldTransform(const btTransform&) {
    native_.world->moved.push_back(&native_);
}

void BulletBodies::applyPending(Rigidbody& owner, btRigidBody& body) {
    if (body.isStaticOrKinematicObject()) return;
    if (owner.hasPendingVelocity_)
        body.setLinearVelocity(bullet::toBt(owner.pendingVelocity_) * body.getLinearFactor());
    if (owner.hasPendingAngularVelocity_)
        body.setAngularVelocity(bullet::toBt(owner.pendingAngularVelocity_) * body.getAngularFactor());
    if (owner.pendingForce_ != glm::vec3(0.0f)) body.applyCentralForce(bullet::toBt(owner.pendingForce_));
    owner.hasPendingVelocity_ = owner.hasPendingAngularVelocity_ = false;
    owner.pendingVelocity_ = owner.pendingAngularVelocity_ = owner.pendingForce_ = glm::vec3(0.0f);
}

Collider::Native* colliderNativeOf(const btCollisionObject& object, int childIndex) {
    if (object.getUserIndex() != static_cast<int>(BulletOwner::Body))
        return static_cast<Collider::Native*>(object.getUserPointer());
    const auto* body = static_cast<const Rigidbody::Native*>(object.getUserPointer());
    if (!body || body->parts.empty()) return nullptr;
    const bool pickChild =
        body->compound && childIndex >= 0 && static_cast<size_t>(childIndex) < body->parts.size();
    return body->parts[pickChild ? static_cast<size_t>(childIndex) : 0]->native();
}

Collider* colliderOf(const btCollisionObject& object, int childIndex) {
    Collider::Native* n = colliderNativeOf(object, childIndex);
    return n ? n->owner : nullptr;
}

}  // namespace engine
