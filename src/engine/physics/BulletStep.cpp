// One fixed step of the 3D world: transforms in, Bullet's step, poses out, then the events.

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/BulletWorld.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

bool isTrigger(const btCollisionObject& object) {
    return object.getUserIndex() == static_cast<int>(BulletOwner::Trigger);
}

glm::vec3 velocityOf(const Physics3D::World& world, const Collider::Native& n) {
    const Rigidbody::Native* body = n.body ? n.body->native() : nullptr;
    return body ? bullet::toGlm(world.velocityBefore(*body)) : glm::vec3(0.0f);
}

}  // namespace

void Physics3D::World::step(float seconds) {
    flush();
    syncBeforeStep();
    // The bodies built since the last step go into the sweep together, here rather than inside
    // Bullet's step, so that the step's time stays Bullet's own.
    if (sweep) sweep->settle(&dispatcher);
    ++stepCount;
    moved.clear();
    const auto start = std::chrono::steady_clock::now();
    // No sub-steps: the engine already runs the physics at its fixed step.
    dynamics.stepSimulation(seconds, 0, seconds);
    librarySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    syncAfterStep();
    markSettledBodies(seconds);
    collectContacts();
    collectOverlaps();
    deliverEvents();
}

void Physics3D::World::syncBeforeStep() {
    // Only what game code touched since the last step can differ from what Bullet holds. In the
    // order of the world's lists, as a walk over every body had it: rebuilt bodies and moved
    // statics join Bullet's lists in that order, and Bullet's order is its results.
    const uint64_t next = stepCount + 1;
    std::sort(touchedBodies.begin(), touchedBodies.end(),
              [](const Rigidbody::Native* a, const Rigidbody::Native* b) { return a->slot < b->slot; });
    for (size_t i = 0; i < touchedBodies.size(); ++i) {
        Rigidbody::Native* n = touchedBodies[i];
        if (n->body) syncTouched(*n);
        n->touched = false;
        if (n->body) {
            // Bullet stills a body it puts to sleep, and whatever sets a velocity wakes it.
            n->noteVelocityBefore(next, n->body->isActive() || n->applied.isKinematic ? n->body->getLinearVelocity()
                                                                                       : btVector3(0, 0, 0));
        }
    }
    touchedBodies.clear();
    for (Rigidbody::Native* n : kinematicBodies) {
        n->noteVelocityBefore(next, n->body->getLinearVelocity());
    }
    retiredShapes.clear();
    // Statics follow their transforms too; moving one is a teleport.
    std::sort(touchedColliders.begin(), touchedColliders.end(),
              [](const Collider::Native* a, const Collider::Native* b) { return a->standaloneSlot < b->standaloneSlot; });
    for (Collider::Native* c : touchedColliders) {
        c->touched = false;
        if (c->body || !c->object) continue;
        const btTransform placed = colliderWorldPose(*c->owner);
        if (bullet::samePose(placed, c->object->getWorldTransform())) continue;
        wakeAround(*c->object);
        c->object->setWorldTransform(placed);
        dynamics.updateSingleAabb(c->object.get());
        wakeAround(*c->object);
    }
    touchedColliders.clear();
}

void Physics3D::World::syncTouched(Rigidbody::Native& n) {
    if (!(BodySettings::of(*n.owner) == n.applied)) build(n);
    btRigidBody& body = *n.body;
    const Transform& t = *n.transform;
    if (n.applied.isKinematic) {
        // Bullet turns the move into the body's velocity, so what it meets is pushed along.
        const btTransform target = bullet::pose(t.position(), t.rotation());
        if (!bullet::samePose(target, n.kinematicPose)) {
            // Bullet wakes what the body touches as it moves, but leaves its stillness standing:
            // a pile that had just stood still long enough would be put to sleep in the air once
            // the pin under it slid away.
            wakeAround(body, &target);
            n.motion->setTarget(target);
            n.kinematicPose = target;
            body.activate(true);
            for (Collider* trigger : n.triggers) {
                Collider::Native& tn = *trigger->native();
                tn.object->setWorldTransform(target * tn.local);
            }
        }
        return;
    }
    if (t.localPosition() != n.writtenPosition || t.localRotation() != n.writtenRotation) {
        // Game code placed the body (a drop put at its spawner, say): move it there. What
        // rested on it where it was must not hang in the air.
        const btTransform target = bullet::pose(t.position(), t.rotation());
        wakeAround(body);
        body.setWorldTransform(target);
        body.setInterpolationWorldTransform(target);
        body.activate(true);
        n.writtenPosition = t.localPosition();
        n.writtenRotation = t.localRotation();
    }
}

void Physics3D::World::manifoldStarted(const btPersistentManifold& m) {
    const btCollisionObject& o0 = *m.getBody0();
    const btCollisionObject& o1 = *m.getBody1();
    if (isTrigger(o0) || isTrigger(o1)) {
        const btCollisionObject& other = isTrigger(o0) ? o1 : o0;
        const auto* trigger = static_cast<const Collider::Native*>((isTrigger(o0) ? o0 : o1).getUserPointer());
        const int otherId = other.getUserIndex2();
        if (otherId == 0) return;  // a body without colliders
        if (otherId < 0) {
            compoundOverlaps.push_back(&m);
            return;
        }
        const Collider::Native* o = colliderNativeOf(other, -1);
        // A trigger does not sense the body it rides on.
        if (!o || (trigger->body && o->body == trigger->body)) return;
        overlapBook.started(&m, PairTracker::key(trigger->id, o->id));
        return;
    }
    const int id0 = o0.getUserIndex2(), id1 = o1.getUserIndex2();
    if (id0 == 0 || id1 == 0) return;
    if (id0 < 0 || id1 < 0) {
        compoundContacts.push_back(&m);
        return;
    }
    // Two drops meeting in a pile: nobody would hear of it, and they meet by the thousand.
    if (o0.getUserIndex3() == kDeaf && o1.getUserIndex3() == kDeaf) return;
    const Collider::Native* a = colliderNativeOf(o0, -1);
    const Collider::Native* b = colliderNativeOf(o1, -1);
    if (a && b && isDeaf(*a) && isDeaf(*b)) return;
    contactBook.started(&m, PairTracker::key(static_cast<uint32_t>(id0), static_cast<uint32_t>(id1)));
}

void Physics3D::World::manifoldEnded(const btPersistentManifold& m) {
    const bool trigger = isTrigger(*m.getBody0()) || isTrigger(*m.getBody1());
    (trigger ? overlapBook : contactBook).ended(&m);
    auto& compounds = trigger ? compoundOverlaps : compoundContacts;
    if (!compounds.empty()) std::erase(compounds, &m);
}

void Physics3D::World::collectContacts() {
    entered.clear();
    contactBook.collect([this](const btPersistentManifold& m, const btManifoldPoint& pt) {
        Collider::Native* a = colliderNativeOf(*m.getBody0(), -1);
        Collider::Native* b = colliderNativeOf(*m.getBody1(), -1);
        if (a && b) entered.push_back({a, b, pt.getPositionWorldOnB()});
    });
    // A compound's points may come from several of its parts.
    contacts.begin();
    for (const btPersistentManifold* m : compoundContacts)
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider::Native* a = colliderNativeOf(*m->getBody0(), pt.m_index0);
            Collider::Native* b = colliderNativeOf(*m->getBody1(), pt.m_index1);
            if (!a || !b) continue;
            if (contacts.offer(PairTracker::key(a->id, b->id), pt.getDistance() < 0.0f))
                entered.push_back({a, b, pt.getPositionWorldOnB()});
        }
    contacts.finish();
    queueEvents(false);
}

void Physics3D::World::collectOverlaps() {
    entered.clear();
    overlapBook.collect([this](const btPersistentManifold& m, const btManifoldPoint& pt) {
        const bool triggerFirst = isTrigger(*m.getBody0());
        Collider::Native* trigger = colliderNativeOf(triggerFirst ? *m.getBody0() : *m.getBody1(), -1);
        Collider::Native* other = colliderNativeOf(triggerFirst ? *m.getBody1() : *m.getBody0(), -1);
        if (trigger && other) entered.push_back({trigger, other, pt.getPositionWorldOnB()});
    });
    overlaps.begin();
    for (const btPersistentManifold* m : compoundOverlaps) {
        const bool triggerFirst = isTrigger(*m->getBody0());
        Collider::Native* trigger = colliderNativeOf(triggerFirst ? *m->getBody0() : *m->getBody1(), -1);
        const btCollisionObject& other = triggerFirst ? *m->getBody1() : *m->getBody0();
        if (!trigger) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider::Native* o = colliderNativeOf(other, triggerFirst ? pt.m_index1 : pt.m_index0);
            if (!o || (trigger->body && o->body == trigger->body)) continue;
            if (overlaps.offer(PairTracker::key(trigger->id, o->id), pt.getDistance() < 0.0f))
                entered.push_back({trigger, o, pt.getPositionWorldOnB()});
        }
    }
    overlaps.finish();
    queueEvents(true);
}

void Physics3D::World::queueEvents(bool trigger) {
    for (const BulletContact& c : entered) {
        BulletEvent& e = events.emplace_back();
        e.a = c.a->owner;
        e.b = c.b->owner;
        e.point = bullet::toGlm(c.point);
        e.velocityA = velocityOf(*this, *c.a);
        e.velocityB = velocityOf(*this, *c.b);
        e.trigger = trigger;
    }
}

void Physics3D::World::deliverEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        const BulletEvent& e = events[i];
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? e.a : e.b;
            const Ref<Collider>& other = side == 0 ? e.b : e.a;
            Collider* c = self.get();
            if (!c || !other) break;
            // The collider's own object hears it, and its body's object when that is another one.
            Ref<GameObject> own(&c->gameObject());
            Rigidbody* body = c->attachedRigidbody();
            Ref<GameObject> bodyObject(body && &body->gameObject() != &c->gameObject() ? &body->gameObject()
                                                                                       : nullptr);
            if (own) tell(*own, other, e, side == 0);
            if (bodyObject) tell(*bodyObject, other, e, side == 0);
            if (!e.trigger && self) learnDeafness(*self.get());
        }
    }
    events.clear();
    listeners.clear();
}

namespace {

// The components of the collider's object and of its body's object when that is another one, or
// 0 when one of them listens to contacts (or may: it was never told one).
size_t deafComponents(const GameObject& own, const GameObject* bodyObject, bool check) {
    size_t count = 0;
    for (const GameObject* o : {&own, bodyObject}) {
        if (!o) continue;
        if (check)
            for (const auto& c : o->components())
                if (c->hearsContacts()) return 0;
        count += o->components().size();
    }
    return count;
}

const GameObject* otherBodyObject(const Collider::Native& n) {
    return n.body && &n.body->gameObject() != &n.owner->gameObject() ? &n.body->gameObject() : nullptr;
}

}  // namespace

bool Physics3D::World::isDeaf(const Collider::Native& n) {
    return n.deafWith != 0 && n.deafWith == deafComponents(n.owner->gameObject(), otherBodyObject(n), false);
}

void Physics3D::World::learnDeafness(Collider& collider) {
    Collider::Native* n = collider.native();
    if (!n) return;
    n->deafWith = deafComponents(collider.gameObject(), otherBodyObject(*n), true);
    // The mark on Bullet's object holds while the object's components stay as they are, which
    // only a watch on that object hears: a static's own, or its body's when the collider is the
    // body's one part on the body's own object.
    btCollisionObject* object = nullptr;
    if (n->object && n->watching) {
        object = n->object.get();
    } else if (n->body && !otherBodyObject(*n)) {
        const Rigidbody::Native* body = n->body->native();
        if (body && body->parts.size() == 1 && !body->compound) object = body->body.get();
    }
    if (object) object->setUserIndex3(n->deafWith != 0 ? kDeaf : kHearingUnknown);
}

void Physics3D::World::tell(GameObject& object, const Ref<Collider>& other, const BulletEvent& e,
                            bool sideA) {
    listeners.clear();
    for (const auto& c : object.components()) listeners.emplace_back(c.get());
    for (const Ref<Component>& ref : listeners) {
        Component* listener = ref.get();
        Collider* otherCollider = other.get();
        if (!otherCollider) return;
        if (!listener || !listener->isLive()) continue;
        try {
            if (e.trigger) {
                listener->onTriggerEnter(*otherCollider);
            } else {
                Collision collision;
                collision.other = &otherCollider->gameObject();
                collision.otherCollider = otherCollider;
                collision.otherRigidbody = otherCollider->attachedRigidbody();
                collision.point = e.point;
                collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                listener->onCollisionEnter(collision);
            }
        } catch (const FatalError&) {
            throw;
        } catch (const std::exception& ex) {
            platform::log::error(std::string(e.trigger ? "trigger entry" : "contact") + " of " +
                                 listener->typeName() + " on '" + object.path() + "' failed: " + ex.what());
        }
    }
}

}  // namespace engine
