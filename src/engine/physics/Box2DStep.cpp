// One fixed step of the 2D world, its events and its point query.

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Box2DWorld.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// Solver passes per step; more of them make contacts and stacks firmer but cost time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Half of Box2D's largest travel in one step.
constexpr float kTeleportDistance = 0.5f * b2_maxTranslation;

using box2d::wrapAngle;
using box2d::zAngle;

// Relies on the fixture's user data holding a Collider2D::Native pointer or zero; callers check
// for null.
Collider2D::Native* nativeOf(b2Fixture& f) {
    return reinterpret_cast<Collider2D::Native*>(f.GetUserData().pointer);
}

// A body put somewhere by hand leaves whatever slept on it hanging in the air: Box2D only wakes
// a sleeping body when something awake and moving touches it, and a placement is not a move.
void wakeWhatTouches(b2Body& body) {
    // The list also holds pairs whose boxes merely overlap, hence the touching test. Box2D
    // refreshes contacts during a step, so after a SetTransform this still finds what touched the
    // body at its old place.
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching()) edge->other->SetAwake(true);
}

}  // namespace

// `seconds` must be above zero, as syncBody divides by it. Contacts are only recorded during
// world.Step and delivered after the transforms are written, so listeners see the poses this step
// produced.
void Physics2D::World::step(float seconds) {
    flush();
    syncBeforeStep(seconds);
    world.Step(seconds, kVelocityIterations, kPositionIterations);
    syncAfterStep();
    deliverEvents();
}

void Physics2D::World::syncBeforeStep(float seconds) {
    // What game code touched, and the kinematic bodies; in the order of the world's lists, as a
    // walk over all of them had it, since Box2D's results follow the order of its moves.
    stepScratch.assign(touchedBodies.begin(), touchedBodies.end());
    // Kinematic bodies are visited even when untouched: the velocity from the last step has to be
    // replaced, or a body that has arrived would glide on. The flag test keeps one from being
    // listed twice.
    for (Rigidbody2D::Native* n : kinematicBodies)
        if (!n->touched) stepScratch.push_back(n);
    std::sort(stepScratch.begin(), stepScratch.end(),
              [](const Rigidbody2D::Native* a, const Rigidbody2D::Native* b) { return a->slot < b->slot; });
    for (Rigidbody2D::Native* n : stepScratch) {
        n->touched = false;
        if (n->body) syncBody(*n, seconds);
    }
    touchedBodies.clear();
    std::sort(touchedColliders.begin(), touchedColliders.end(),
              [](const Collider2D::Native* a, const Collider2D::Native* b) { return a->slot < b->slot; });
    for (Collider2D::Native* c : touchedColliders) {
        c->touched = false;
        syncCollider(*c);
    }
    touchedColliders.clear();
}

void Physics2D::World::syncBody(Rigidbody2D::Native& n, float seconds) {
    // Comes before isKinematic is read, so a body that changed kind is handled as its new kind in
    // this same step.
    if (!(Body2DSettings::of(*n.owner) == n.applied)) applySettings(n);
    b2Body& body = *n.body;
    const Transform& t = *n.transform;
    if (n.applied.isKinematic) {
        // Reaches where its transform is by the end of the step, pushing what is in the way.
        const glm::vec3 p = t.position();
        const b2Vec2 target(p.x, p.y);
        const float angle = zAngle(t.rotation());
        const b2Vec2 move = target - body.GetPosition();
        if (move.LengthSquared() > kTeleportDistance * kTeleportDistance) {
            // Box2D caps a step's travel; a jump this far is a placement, not a push.
            body.SetTransform(target, angle);
            // Without this, the speed left from an earlier push would carry the body past its
            // target during the step.
            body.SetLinearVelocity(b2Vec2_zero);
            body.SetAngularVelocity(0.0f);
            wakeWhatTouches(body);
            return;
        }
        // The speed that covers the gap in exactly one step: 0.1 units in 0.02 seconds gives 5
        // units per second.
        const b2Vec2 velocity = (1.0f / seconds) * move;
        // zAngle jumps from pi to -pi, so the plain difference may be nearly a full turn. From 3.1
        // to -3.1 radians it is -6.2, which wraps to about 0.083, the short way.
        const float spin = wrapAngle(angle - body.GetAngle()) / seconds;
        // A body already at its target is not woken, so it can fall asleep.
        if (velocity.LengthSquared() > 0.0f || spin != 0.0f) body.SetAwake(true);
        body.SetLinearVelocity(velocity);
        body.SetAngularVelocity(spin);
        return;
    }
    // Exact comparison is meant: syncAfterStep saved copies of these very values, so a difference
    // means the local pose was set by something else since then. Otherwise Box2D's own pose
    // stands.
    if (t.localPosition() != n.writtenPosition || t.localRotation() != n.writtenRotation) {
        const glm::vec3 p = t.position();
        body.SetTransform(b2Vec2(p.x, p.y), zAngle(t.rotation()));
        body.SetAwake(true);
        // Remembered now because syncAfterStep skips a sleeping body, and the same placement must
        // not be applied again next time.
        n.writtenPosition = t.localPosition();
        n.writtenRotation = t.localRotation();
    }
}

void Physics2D::World::syncCollider(Collider2D::Native& c) {
    // Objects may change layer while they live (a drop turning to gas).
    const int layer = c.owner->gameObject().layer();
    if (layer != c.layer && c.fixture) {
        // A layer outside 0 to 31 filters as layer 0.
        c.layer = layer >= 0 && layer < 32 ? layer : 0;
        c.fixture->SetFilterData(filterFor(c.layer));
    }
    if (c.staticBody) {
        const Transform& t = c.owner->transform();
        const glm::vec3 p = t.position();
        const b2Vec2 where(p.x, p.y);
        const float angle = zAngle(t.rotation());
        // Setting an unchanged pose would wake the neighbours for nothing and keep resting stacks
        // from sleeping.
        if (where != c.staticBody->GetPosition() || angle != c.staticBody->GetAngle()) {
            c.staticBody->SetTransform(where, angle);
            wakeWhatTouches(*c.staticBody);
        }
    }
}

void Physics2D::World::syncAfterStep() {
    for (Rigidbody2D::Native* n : bodies) {
        // A kinematic body takes its pose from the transform, so nothing flows back from it.
        if (!n->body || n->applied.isKinematic || !n->body->IsAwake()) continue;
        const b2Vec2 p = n->body->GetPosition();
        Transform& t = *n->transform;
        // Box2D knows no depth, so z is kept from the transform.
        const glm::vec3 position(p.x, p.y, t.position().z);
        // The body's angle turns about world z on top of restRotation, which preserves a tilt out
        // of the plane.
        const glm::quat rotation =
            glm::angleAxis(n->body->GetAngle(), glm::vec3(0.0f, 0.0f, 1.0f)) * n->restRotation;
        // Written as setPosition and setRotation would, without telling the body of its own move.
        if (const Transform* parent = t.parent())
            t.setLocalPoseQuietly(parent->inverseTransformPoint(position), glm::inverse(parent->rotation()) * rotation,
                                  *n);
        else
            t.setLocalPoseQuietly(position, rotation, *n);
        // Read back from the transform because setLocalPoseQuietly normalizes the rotation. Saving
        // the computed value instead could make syncBody take rounding for a move by game code.
        n->writtenPosition = t.localPosition();
        n->writtenRotation = t.localRotation();
    }
}

// Runs inside world.Step, while Box2D forbids changes to the world, so it only notes the event for
// deliverEvents.
void Physics2D::World::BeginContact(b2Contact* contact) {
    Collider2D::Native* a = nativeOf(*contact->GetFixtureA());
    Collider2D::Native* b = nativeOf(*contact->GetFixtureB());
    if (!a || !b) return;
    Contact2DEvent& e = events.emplace_back();
    e.a = a->owner;
    e.b = b->owner;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Sensor contacts get no manifold points, so the position of the second fixture's body stands
    // in.
    if (contact->GetManifold()->pointCount > 0)
        e.point = {manifold.points[0].x, manifold.points[0].y};
    else
        e.point = {contact->GetFixtureB()->GetBody()->GetPosition().x,
                   contact->GetFixtureB()->GetBody()->GetPosition().y};
}

// Tells each event from both sides, a's first, with self and other swapped. On each side the
// collider's object hears it, then the object of its rigidbody if that is a different one.
void Physics2D::World::deliverEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        const Contact2DEvent& e = events[i];
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider2D>& self = side == 0 ? e.a : e.b;
            const Ref<Collider2D>& other = side == 0 ? e.b : e.a;
            Collider2D* c = self.get();
            // A listener told earlier may have removed either collider; the event is then dropped
            // for the remaining side too.
            if (!c || !other) break;
            Ref<GameObject> own(&c->gameObject());
            Rigidbody2D* body = c->native() && c->native()->body ? c->native()->body : nullptr;
            // Both references are taken before the first tell, as its listeners may destroy the
            // body's object; the check below then skips it.
            Ref<GameObject> bodyObject(body && &body->gameObject() != &c->gameObject() ? &body->gameObject()
                                                                                       : nullptr);
            if (own) tell(*own, other, e);
            if (bodyObject) tell(*bodyObject, other, e);
        }
    }
    events.clear();
    listeners.clear();
}

// Works on a copy of the component list, since a callback may add or remove components; one added
// meanwhile does not hear this event. The copy lives in a shared member, so tell must not be
// called from within itself.
void Physics2D::World::tell(GameObject& object, const Ref<Collider2D>& other, const Contact2DEvent& e) {
    listeners.clear();
    for (const auto& c : object.components()) listeners.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners) {
        Component* listener = ref.get();
        Collider2D* otherCollider = other.get();
        // Checked again for each listener, because the one before may have destroyed the other
        // collider.
        if (!otherCollider) return;
        if (!listener || !listener->isLive()) continue;
        // A failing listener is logged and the rest still hear the event. FatalError is caught
        // first so that it leaves the step instead of being logged and dropped.
        try {
            if (e.trigger) {
                listener->onTriggerEnter2D(*otherCollider);
            } else {
                Collision2D collision;
                collision.other = &otherCollider->gameObject();
                collision.otherCollider = otherCollider;
                Collider2D::Native* on = otherCollider->native();
                collision.otherRigidbody = on ? on->body : nullptr;
                collision.point = e.point;
                listener->onCollisionEnter2D(collision);
            }
        } catch (const FatalError&) {
            throw;
        } catch (const std::exception& ex) {
            platform::log::error(std::string(e.trigger ? "2D trigger entry" : "2D contact") + " of " +
                                 listener->typeName() + " on '" + object.path() + "' failed: " + ex.what());
        }
    }
}

// Picks the collider with the smallest z under the point: of two at z 2 and z 5, the one at 2.
// Triggers count as well, since sensors are not filtered out.
std::optional<RaycastHit2D> Physics2D::World::overlapPoint(glm::vec2 point) {
    flush();
    struct Query : b2QueryCallback {
        b2Vec2 point;
        Collider2D::Native* best = nullptr;
        float bestZ = std::numeric_limits<float>::infinity();
        bool ReportFixture(b2Fixture* fixture) override {
            // QueryAABB compares bounding boxes only, so the real shape is tested here. Returning
            // true keeps the query going, which is needed to compare all candidates.
            if (!fixture->TestPoint(point)) return true;
            Collider2D::Native* n = nativeOf(*fixture);
            if (!n) return true;
            const float z = n->owner->transform().position().z;
            // Equal depths go to the lower id, so the answer does not depend on the order in which
            // Box2D reports fixtures.
            if (!best || z < bestZ || (z == bestZ && n->id < best->id)) {
                best = n;
                bestZ = z;
            }
            return true;
        }
    } query;
    query.point = b2Vec2(point.x, point.y);
    b2AABB box;
    box.lowerBound = query.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.point + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&query, box);
    if (!query.best) return std::nullopt;
    RaycastHit2D hit;
    hit.collider = query.best->owner;
    // A collider that belongs to a rigidbody reports the body's object, which may differ from its
    // own.
    hit.object = query.best->body ? &query.best->body->gameObject() : &query.best->owner->gameObject();
    hit.point = point;
    return hit;
}

}  // namespace engine
