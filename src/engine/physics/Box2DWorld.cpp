/*
 * Mirrors the game's 2D bodies and colliders into a Box2D world. Adding, removing or touching a
 * component mostly just queues its record; flush then does the work in three passes: it builds
 * missing bodies, gives queued colliders their fixtures, and reapplies settings to bodies whose
 * fixtures changed. A collider hangs on a body above it in the hierarchy or gets a static body of
 * its own. Records are owned here through raw pointers, while the dirty queues hold Refs, so a
 * component destroyed before the flush is skipped. Layer rules live in one symmetric bit matrix,
 * applied coarsely by Box2D's filter bits and exactly by ShouldCollide.
 */
#include "engine/physics/Box2DWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/NativeLists.h"
#include "engine/physics/PhysicsText.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

using native_lists::eraseValue;
using native_lists::swapRemove;

// The smallest radius or half extent handed to Box2D, so a collider scaled to zero still gives a
// shape with some area.
constexpr float kMinExtent = 1e-4f;

using box2d::toB2;
using box2d::wrapAngle;
using box2d::zAngle;
using box2d::zRotation;

struct Pose2D {
    glm::vec2 position;
    float angle;
};

Pose2D poseOf(const Transform& t) {
    return {glm::vec2(t.position()), zAngle(t.rotation())};
}

}  // namespace

// The values are matched to the struct's fields by position, so the two orders must change
// together; two swapped floats would still compile.
Body2DSettings Body2DSettings::of(const Rigidbody2D& b) {
    return {b.mass(), b.gravityScale(), b.linearDrag(), b.isKinematic(), b.freezeRotation()};
}

Physics2D::World::World(glm::vec2 gravity) : world(toB2(gravity)) {
    // All bits set: until setLayerCollision clears some, each layer collides with each layer,
    // itself included.
    masks.fill(0xffffffffu);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // Swept collision of thousands of small bodies stalls Box2D's time-of-impact solver.
    world.SetContinuousPhysics(false);
}

Physics2D::World::~World() {
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
    // The owners must still be alive here. Clearing their native pointer keeps them from reaching
    // a deleted record.
    for (Collider2D::Native* c : colliders) {
        c->owner->transform().removeWatch(*c);
        c->owner->setNative(nullptr);
        delete c;
    }
    for (Rigidbody2D::Native* b : bodies) {
        b->transform->removeWatch(*b);
        b->owner->setNative(nullptr);
        delete b;
    }
    // The b2World frees its bodies and fixtures itself.
}

void Rigidbody2D::Native::objectChanged(Change change) {
    if (change == Change::moved) world->touch(*this);
}

void Collider2D::Native::objectChanged(Change change) {
    if (change != Change::components) world->touch(*this);
}

// The flag makes repeated changes between steps cost one entry, and removeBody reads it to know
// whether the list must be searched.
void Physics2D::World::touch(Rigidbody2D::Native& body) {
    if (body.touched) return;
    body.touched = true;
    touchedBodies.push_back(&body);
}

void Physics2D::World::touch(Collider2D::Native& collider) {
    if (collider.touched) return;
    collider.touched = true;
    touchedColliders.push_back(&collider);
}

void Physics2D::World::addBody(Rigidbody2D& owner) {
    auto* n = new Rigidbody2D::Native;
    n->world = this;
    n->owner = &owner;
    n->transform = &owner.transform();
    n->transform->addWatch(*n);
    // The size before push_back is the index at which the record lands.
    n->slot = bodies.size();
    bodies.push_back(n);
    owner.setNative(n);
    markDirty(*n);
    // Colliders below may so far have had a static body or another owner; queueing them lets
    // resolve attach them afresh. Those without a record are ignored by markDirty.
    std::vector<Collider2D*> below;
    owner.gameObject().getComponentsInChildren(below);
    for (Collider2D* c : below) markDirty(*c);
}

void Physics2D::World::removeBody(Rigidbody2D& owner) {
    Rigidbody2D::Native* n = owner.native();
    if (!n) return;
    // The fixtures die with the b2Body, so the colliders must forget them, and this record, before
    // either is freed. Once queued, they find another body or become static at the next flush.
    for (Collider2D* c : n->parts) {
        Collider2D::Native& cn = *c->native();
        cn.fixture = nullptr;  // goes with the body
        cn.body = nullptr;
        markDirty(*c);
    }
    if (n->body) world.DestroyBody(n->body);
    // These lists hold raw pointers, which would dangle after the delete; the Ref in dirtyBodies
    // needs no such care.
    if (n->touched) std::erase(touchedBodies, n);
    if (n->kinematic) std::erase(kinematicBodies, n);
    n->transform->removeWatch(*n);
    swapRemove(bodies, *n);
    owner.setNative(nullptr);
    delete n;
}

void Physics2D::World::addCollider(Collider2D& owner) {
    auto* n = new Collider2D::Native;
    n->world = this;
    n->owner = &owner;
    n->id = nextColliderId++;
    n->slot = colliders.size();
    colliders.push_back(n);
    owner.transform().addWatch(*n);
    owner.setNative(n);
    markDirty(owner);
}

void Physics2D::World::removeCollider(Collider2D& owner) {
    Collider2D::Native* n = owner.native();
    if (!n) return;
    // Must come before the delete: it takes the owner out of its body's parts and queues that body
    // to have its mass worked out again.
    dropFixture(*n);
    if (n->touched) std::erase(touchedColliders, n);
    owner.transform().removeWatch(*n);
    swapRemove(colliders, *n);
    owner.setNative(nullptr);
    delete n;
}

void Physics2D::World::markDirty(Collider2D& collider) {
    if (Collider2D::Native* n = collider.native()) native_lists::queueOnce(*n, &collider, dirtyColliders);
}

void Physics2D::World::markDirty(Rigidbody2D::Native& body) {
    native_lists::queueOnce(body, body.owner, dirtyBodies);
}

void Physics2D::World::flush() {
    if (dirtyColliders.empty() && dirtyBodies.empty()) return;
    // Bodies first, so that colliders resolved below find them built.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Rigidbody2D* b = dirtyBodies[i].get();
        Rigidbody2D::Native* n = b ? b->native() : nullptr;
        if (n && !n->body) build(*n);
    }
    // resolve can append to dirtyBodies through markDirty, which is why the settings pass comes
    // after this one.
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        Collider2D* c = dirtyColliders[i].get();
        Collider2D::Native* n = c ? c->native() : nullptr;
        if (!n || !n->dirty) continue;
        n->dirty = false;
        resolve(*n);
    }
    dirtyColliders.clear();
    // Fixtures changed the bodies' mass; give them theirs back.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        Rigidbody2D* b = dirtyBodies[i].get();
        Rigidbody2D::Native* n = b ? b->native() : nullptr;
        if (!n || !n->dirty) continue;
        // Cleared before the work, so that a later change can queue the body again.
        n->dirty = false;
        applySettings(*n);
    }
    dirtyBodies.clear();
}

// Undoes both ways a collider can be attached and leaves all three pointers null, so it may be
// called on a collider that has nothing. A fixture on a shared body is destroyed singly, one on a
// static body goes with that body.
void Physics2D::World::dropFixture(Collider2D::Native& n) {
    if (n.body) {
        if (Rigidbody2D::Native* body = n.body->native()) {
            eraseValue(body->parts, n.owner);
            if (n.fixture && body->body) body->body->DestroyFixture(n.fixture);
            markDirty(*body);
        }
        n.body = nullptr;
    }
    if (n.staticBody) world.DestroyBody(n.staticBody);  // takes its fixture along
    n.staticBody = nullptr;
    n.fixture = nullptr;
}

void Physics2D::World::resolve(Collider2D::Native& n) {
    dropFixture(n);
    // Stored before any fixture is made, because makeFixture takes its filter from it.
    n.layer = checkedLayer(n.owner->gameObject());
    if (Rigidbody2D* body = native_lists::liveBodyAbove<Rigidbody2D>(n.owner->gameObject())) {
        Rigidbody2D::Native& bn = *body->native();
        n.body = body;
        bn.parts.push_back(n.owner);
        if (bn.body) makeFixture(n, *bn.body);  // else made when the body is built
        markDirty(bn);
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    const Pose2D pose = poseOf(n.owner->transform());
    def.position = toB2(pose.position);
    def.angle = pose.angle;
    n.staticBody = world.CreateBody(&def);
    makeFixture(n, *n.staticBody);
}

void Physics2D::World::makeFixture(Collider2D::Native& n, b2Body& body) {
    const Collider2D& c = *n.owner;
    const Transform& t = c.transform();
    const glm::vec3 scale = t.lossyScale();
    // Where the collider sits relative to the body it joins.
    const glm::vec2 centre(t.transformPoint(glm::vec3(c.offset, 0.0f)));
    // Box2D wants shapes in the body's own frame. With the body at (3, 0) unturned and the
    // collider centred at (5, 1), local is (2, 1).
    const b2Vec2 local = body.GetLocalPoint(toB2(centre));
    const float angle = wrapAngle(zAngle(t.rotation()) - body.GetAngle());

    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (const auto* round = dynamic_cast<const CircleCollider2D*>(&c)) {
        // A circle can't become an ellipse, so the larger scale wins: radius 0.5 under scale (2,
        // -3) gives 1.5.
        circle.m_radius =
            std::max(std::abs(round->radius) * std::max(std::abs(scale.x), std::abs(scale.y)), kMinExtent);
        circle.m_p = local;
        def.shape = &circle;
    } else if (const auto* square = dynamic_cast<const BoxCollider2D*>(&c)) {
        const float hx = std::max(std::abs(square->size.x * scale.x) * 0.5f, kMinExtent);
        const float hy = std::max(std::abs(square->size.y * scale.y) * 0.5f, kMinExtent);
        box.SetAsBox(hx, hy, local, angle);
        def.shape = &box;
    } else {
        platform::log::error(c.typeName() + " on '" + c.gameObject().path() +
                             "': not a shape the 2D physics knows; it collides as nothing");
        return;
    }
    def.density = 1.0f;
    def.friction = c.friction;
    def.restitution = c.restitution;
    def.isSensor = c.isTrigger;
    def.filter = filterFor(n.layer);
    // ShouldCollide reads this pointer back to find the collider's exact layer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&n);
    n.fixture = body.CreateFixture(&def);
}

void Physics2D::World::build(Rigidbody2D::Native& n) {
    const Transform& t = *n.transform;
    const Pose2D pose = poseOf(t);
    b2BodyDef def;
    def.type = n.owner->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    def.position = toB2(pose.position);
    def.angle = pose.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&n);
    n.body = world.CreateBody(&def);
    n.restRotation = zRotation(-pose.angle) * t.rotation();
    // Noted at build time, so the pose the body starts from doesn't count as a teleport.
    n.writtenPosition = t.localPosition();
    n.writtenRotation = t.localRotation();
    for (Collider2D* part : n.parts)
        if (!part->native()->fixture) makeFixture(*part->native(), *n.body);
    Box2DBodies::applyPending(*n.owner, *n.body);
}

void Physics2D::World::applySettings(Rigidbody2D::Native& n) {
    if (!n.body) return;
    Body2DSettings s = Body2DSettings::of(*n.owner);
    // Keeps the owner's values as they were set, before a bad mass is replaced below.
    n.applied = s;
    // Keeps the flag and the kinematicBodies list in agreement, which removeBody relies on.
    if (s.isKinematic != n.kinematic) {
        if (s.isKinematic) kinematicBodies.push_back(&n);
        else std::erase(kinematicBodies, &n);
        n.kinematic = s.isKinematic;
    }
    b2Body& body = *n.body;
    const b2BodyType type = s.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    // SetType and SetFixedRotation can make Box2D recompute the mass from the fixtures, so both
    // must come before SetMassData.
    if (body.GetType() != type) body.SetType(type);
    body.SetGravityScale(s.gravityScale);
    body.SetLinearDamping(std::max(s.linearDrag, 0.0f));
    body.SetFixedRotation(s.freezeRotation);
    if (type == b2_dynamicBody) {
        // Written as a negation so that NaN is refused too, along with zero and negatives.
        if (!(s.mass > 0.0f)) {
            platform::log::error("Rigidbody2D on '" + n.owner->gameObject().path() + "': mass " +
                                 formatNumber(s.mass) + " must be above 0; using 1");
            s.mass = 1.0f;
        }
        // Fixtures come with density 1; scale the whole mass (and inertia) to the body's mass.
        b2MassData data;
        // Drops the mass set last time, so the factor is measured from the present fixtures. If
        // they weigh 4 and the body should weigh 2, the factor is 0.5 and the inertia is halved as
        // well; the centre of mass stays.
        body.ResetMassData();
        body.GetMassData(&data);
        const float factor = data.mass > 0.0f ? s.mass / data.mass : 1.0f;
        data.mass = s.mass;
        data.I *= factor;
        body.SetMassData(&data);
    }
    // A sleeping body would otherwise not respond to its new settings until something woke it.
    body.SetAwake(true);
}

b2Filter Physics2D::World::filterFor(int layer) const {
    b2Filter filter;
    // Box2D filters by 16-bit categories: layers 0..15 map one to one; higher layers share bits,
    // which lets through a few pairs too many, and ShouldCollide turns those away.
    filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
    uint32_t mask = 0;
    for (int other = 0; other < 32; ++other)
        if ((masks[static_cast<size_t>(layer)] >> other) & 1u) mask |= 1u << (other % 16);
    filter.maskBits = static_cast<uint16_t>(mask);
    return filter;
}

// The result is a valid index into masks and a valid shift, whatever the object says.
int Physics2D::World::checkedLayer(const GameObject& object) const {
    const int layer = object.layer();
    if (layer >= 0 && layer < 32) return layer;
    platform::log::error("object '" + object.path() + "' is on layer " + std::to_string(layer) +
                         ", which is not 0..31; the 2D physics puts it on layer 0");
    return 0;
}

void Physics2D::World::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        throw std::out_of_range("layer " + std::to_string(a < 0 || a >= 32 ? a : b) + " is not 0..31");
    // Written in both directions to keep the matrix symmetric; with a equal to b the second call
    // changes nothing.
    auto set = [&](int x, int y) {
        uint32_t& m = masks[static_cast<size_t>(x)];
        m = collide ? (m | (1u << y)) : (m & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    // Colliders still waiting for a fixture need nothing here, since makeFixture reads the new
    // masks.
    for (Collider2D::Native* c : colliders)
        if (c->fixture && (c->layer == a || c->layer == b)) c->fixture->SetFilterData(filterFor(c->layer));
}

bool Physics2D::World::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // The coarse test can only pass too much. If layer 1 meets 18 but not 2, the shared bit lets 1
    // and 2 through here, and layersCollide refuses them below.
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    const auto* na = reinterpret_cast<const Collider2D::Native*>(a->GetUserData().pointer);
    const auto* nb = reinterpret_cast<const Collider2D::Native*>(b->GetUserData().pointer);
    return !na || !nb || layersCollide(na->layer, nb->layer);
}

bool Physics2D::World::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (masks[static_cast<size_t>(a)] >> b) & 1u;
}

}  // namespace engine
