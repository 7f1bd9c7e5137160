/*
 * Connects body and collider components to the Bullet world of the running engine. Enabling a
 * component hands it to the world, disabling or destroying it takes it out again, and a set
 * native_ marks it as being in. Calls on a Rigidbody reach its Bullet body once that is built, and
 * values given earlier wait in the pending fields. Queries on Physics3D read the current world as
 * it stands, while world(), used by components that join, may first replace an emptied one.
 */
#include "engine/physics/Physics3D.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

// The running engine's world, if it has 3D physics: an engine without it simply has no bodies.
Physics3D::World* runningWorld() {
    if (!Engine::exists()) return nullptr;
    Physics3D* physics = Engine::current().system<Physics3D>();
    return physics ? &physics->world() : nullptr;
}

// A record can exist before its Bullet body does, so null covers both "not in the world" and "not
// built yet".
btRigidBody* builtBody(const Rigidbody::Native* n) {
    return n ? n->body.get() : nullptr;
}

}  // namespace

// --- Rigidbody

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still in the world, whose record would otherwise point at an
    // owner that is gone.
    if (native_) native_->world->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (native_) return;
    if (Physics3D::World* world = runningWorld()) world->addBody(*this);
}

void Rigidbody::onDisable() {
    if (native_) native_->world->removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = builtBody(native_)) return bullet::toGlm(b->getLinearVelocity());
    return hasPendingVelocity_ ? pendingVelocity_ : glm::vec3(0.0f);
}

void Rigidbody::settingsChanged() {
    if (native_) native_->world->touch(*native_);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (btRigidBody* b = builtBody(native_); b && !b->isStaticOrKinematicObject()) {
        // Bullet applies the body's locks to forces and impulses only.
        b->setLinearVelocity(bullet::toBt(v) * b->getLinearFactor());
        native_->world->wake(*native_);
        native_->world->touch(*native_);  // its velocity before the next step
        return;
    }
    // Reached before the body is built, and also for a static or kinematic one. velocity() reads
    // Bullet's figure once a body is built, so a value stored here does not show there.
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = builtBody(native_)) return bullet::toGlm(b->getAngularVelocity());
    return hasPendingAngularVelocity_ ? pendingAngularVelocity_ : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (btRigidBody* b = builtBody(native_); b && !b->isStaticOrKinematicObject()) {
        b->setAngularVelocity(bullet::toBt(v) * b->getAngularFactor());
        native_->world->wake(*native_);
        return;
    }
    pendingAngularVelocity_ = v;
    hasPendingAngularVelocity_ = true;
}

void Rigidbody::addForce(const glm::vec3& force) {
    if (btRigidBody* b = builtBody(native_); b && !b->isStaticOrKinematicObject()) {
        b->applyCentralForce(bullet::toBt(force));
        native_->world->wake(*native_);
        return;
    }
    // Forces add up where pending velocities overwrite: (1,0,0) and then (2,0,0) wait as (3,0,0).
    pendingForce_ += force;
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = builtBody(native_);
    // A body that is merely ready to sleep still counts as awake; Bullet sets this state once its
    // whole island rests.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = builtBody(native_)) {
        // Bullet ignores a plain activate() on static and kinematic objects, so these need the
        // forcing flag.
        if (b->isStaticOrKinematicObject()) b->activate(true);
        else native_->world->wake(*native_);
    }
}

// --- Collider

Collider::~Collider() {
    if (native_) native_->world->removeCollider(*this);
}

void Collider::onEnable() {
    if (native_) return;
    if (Physics3D::World* world = runningWorld()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (native_) native_->world->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The record knows the owner while there is one. Otherwise the nearest live body wins,
    // starting at the collider's own object; a Rigidbody that is not live is passed over and the
    // walk goes on upwards.
    if (native_ && native_->body) return native_->body;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* body = o->getComponent<Rigidbody>(); body && body->isLive()) return body;
    return nullptr;
}

// --- Physics3D

Physics3D::Physics3D(Settings settings) : settings_(settings), world_(std::make_unique<World>(settings)) {}

Physics3D::World& Physics3D::world() {
    // The stepping test keeps a world from being destroyed inside its own step, when a callback
    // empties it and then adds something. The used flag spares a new world from being replaced
    // before anything could join it. A reference kept from an earlier call dangles after a swap,
    // so fetch it anew.
    if (world_->used && !world_->stepping && world_->bodies.empty() && world_->colliders.empty() && world_->standalone.empty()) world_ = std::make_unique<World>(settings_);
    world_->used = true;
    return *world_;
}

Physics3D::~Physics3D() = default;

Physics3D& Physics3D::get() {
    Physics3D* physics = Engine::current().system<Physics3D>();
    if (!physics)
        throw std::logic_error("the running engine has no 3D physics (installPhysics was not called)");
    return *physics;
}

std::optional<RaycastHit> Physics3D::raycast(const Ray& ray, float maxDistance) const {
    std::vector<RaycastHit> hits;
    world_->raycast(ray, maxDistance, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics3D::raycastAll(const Ray& ray, float maxDistance) const {
    std::vector<RaycastHit> hits;
    world_->raycast(ray, maxDistance, true, hits);
    return hits;
}

bool Physics3D::sphereMeetsFixedCollider(const glm::vec3& center, float radius) const {
    return world_->sphereMeetsFixed(center, radius);
}

void Physics3D::fixedUpdate(float step) {
    // Takes world_ directly, since world() could swap it and would mark it used. The guard clears
    // the flag even if the step throws; left set, it would stop world() from replacing this world.
    World& stepped = *world_;
    struct Stepping {
        World& world;
        ~Stepping() { world.stepping = false; }
    } guard{stepped};
    stepped.stepping = true;
    stepped.step(step);
}

double Physics3D::lastLibraryStepSeconds() const {
    return world_->librarySeconds;
}

size_t Physics3D::bodyCount() const {
    return world_->bodies.size();
}

Physics3D::Stir Physics3D::stir(float speed) const {
    Stir s;
    s.dynamic = world_->dynamicBodies;
    // Comparing squares saves a root per body. The test is strict: at speed 5 the limit is 25, so
    // a body moving at (3,4,0) is not counted.
    const float speed2 = speed * speed;
    for (const Rigidbody::Native* n : world_->moved) s.faster += n->body->getLinearVelocity().length2() > speed2;
    return s;
}

// The loop walks the world's own list, so `visit` must not enable, disable or destroy bodies.
void Physics3D::forEachBody(const std::function<void(const Rigidbody&)>& visit) const {
    for (const Rigidbody::Native* n : world_->bodies) visit(*n->owner);
}

}  // namespace engine
