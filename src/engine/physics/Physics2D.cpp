/*
 * Ties the 2D components to the Box2D world of the running engine. Enabling a body or collider
 * adds it to that world, and disabling or destroying it takes it out again. Velocity and force
 * given to a built dynamic body go straight to Box2D; otherwise they wait in the component until
 * applyPending. The system steps the world, and swaps it for a fresh one between scenes.
 */
#include "engine/physics/Physics2D.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Box2DWorld.h"

namespace engine {
namespace {

Physics2D::World* runningWorld() {
    if (!Engine::exists()) return nullptr;
    Physics2D* physics = Engine::current().system<Physics2D>();
    return physics ? &physics->world() : nullptr;
}

// Null covers both a component with no record and a record whose body is not built yet.
b2Body* builtBody(const Rigidbody2D::Native* n) {
    return n ? n->body : nullptr;
}

}  // namespace

// --- Rigidbody2D

Rigidbody2D::~Rigidbody2D() {
    if (native_) native_->world->removeBody(*this);
}

void Rigidbody2D::onEnable() {
    if (native_) return;
    if (Physics2D::World* world = runningWorld()) world->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (native_) native_->world->removeBody(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = builtBody(native_)) return box2d::toGlm(b->GetLinearVelocity());
    return hasPendingVelocity_ ? pendingVelocity_ : glm::vec2(0.0f);
}

void Rigidbody2D::setVelocity(const glm::vec2& v) {
    if (b2Body* b = builtBody(native_); b && b->GetType() == b2_dynamicBody) {
        b->SetLinearVelocity(box2d::toB2(v));
        // Box2D wakes a body by itself only for a nonzero velocity, so this matters when v is
        // zero.
        b->SetAwake(true);
        return;
    }
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

void Rigidbody2D::addForce(const glm::vec2& force) {
    if (b2Body* b = builtBody(native_); b && b->GetType() == b2_dynamicBody) {
        b->ApplyForceToCenter(box2d::toB2(force), true);
        return;
    }
    // Waiting forces add up, so two calls with (0, 5) are applied as one (0, 10), whereas a later
    // velocity replaces the earlier one.
    pendingForce_ += force;
}

void Rigidbody2D::settingsChanged() {
    if (native_) native_->world->touch(*native_);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (!native_ || !native_->body) return;
    native_->body->SetGravityScale(scale);
    // Changing the scale does not wake a body in Box2D; one asleep would stay where it is.
    native_->body->SetAwake(true);
    native_->applied.gravityScale = scale;
}

void Box2DBodies::applyPending(Rigidbody2D& owner, b2Body& body) {
    if (body.GetType() == b2_dynamicBody) {
        if (owner.hasPendingVelocity_) body.SetLinearVelocity(box2d::toB2(owner.pendingVelocity_));
        if (owner.pendingForce_ != glm::vec2(0.0f))
            body.ApplyForceToCenter(box2d::toB2(owner.pendingForce_), true);
    }
    // Cleared for a body that is not dynamic too, so old values cannot surface at a later build.
    owner.hasPendingVelocity_ = false;
    owner.pendingVelocity_ = owner.pendingForce_ = glm::vec2(0.0f);
}

// --- Collider2D

Collider2D::~Collider2D() {
    if (native_) native_->world->removeCollider(*this);
}

void Collider2D::onEnable() {
    if (native_) return;
    if (Physics2D::World* world = runningWorld()) world->addCollider(*this);
}

void Collider2D::onDisable() {
    if (native_) native_->world->removeCollider(*this);
}

// --- Physics2D

Physics2D::Physics2D(glm::vec2 gravity) : world_(std::make_unique<World>(gravity)) {}

Physics2D::World& Physics2D::world() {
    // While the world is empty, each call may replace it, so a caller must not keep the reference
    // from an earlier one. During a step it stays, since step() is still running on it.
    if (world_->used && !world_->stepping && world_->bodies.empty() && world_->colliders.empty()) {
        auto fresh = std::make_unique<World>(box2d::toGlm(world_->world.GetGravity()));
        fresh->masks = world_->masks;  // the layer matrix is the engine's, not the scene's
        fresh->listeners = world_->listeners;
        world_ = std::move(fresh);
    }
    world_->used = true;
    return *world_;
}

Physics2D::~Physics2D() = default;

Physics2D& Physics2D::get() {
    Physics2D* physics = Engine::current().system<Physics2D>();
    if (!physics)
        throw std::logic_error("the running engine has no 2D physics (installPhysics was not called)");
    return *physics;
}

std::optional<RaycastHit2D> Physics2D::overlapPoint(glm::vec2 point) const {
    // Reads world_ directly: going through world() could replace an empty world.
    return world_->overlapPoint(point);
}

void Physics2D::setLayerCollision(int layerA, int layerB, bool collide) {
    world_->setLayerCollision(layerA, layerB, collide);
}

bool Physics2D::layersCollide(int layerA, int layerB) const {
    return world_->layersCollide(layerA, layerB);
}

void Physics2D::fixedUpdate(float step) {
    World& stepped = *world_;
    // Clears the flag even if a contact handler throws; left set, it would block every later fresh
    // world.
    struct Stepping {
        World& world;
        ~Stepping() { world.stepping = false; }
    } guard{stepped};
    stepped.stepping = true;
    stepped.step(step);
}

size_t Physics2D::bodyCount() const {
    return world_->bodies.size();
}

}  // namespace engine
