/*
 * Answers two questions about the 3D Bullet world: what a ray hits, and whether a sphere overlaps
 * something fixed. Both flush first and then hand Bullet a callback object that gathers the
 * answer. Ray hits are kept raw while Bullet runs, then sorted and turned into engine hits with
 * collider, object, point, normal and distance.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine {
namespace {

// Rays longer than this are cut: "as far as it goes" in a level is a few dozen units, and Bullet's
// hit fractions lose precision on huge segments.
constexpr float kLongestRay = 10000.0f;

// The fraction runs from 0 at the ray's start to 1 at its end; child is -1 when Bullet gives no
// shape info.
struct RawHit {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
};

// Collects the nearest hit or every hit, with the compound child that was hit.
class RayHits : public btCollisionWorld::RayResultCallback {
public:
    RayHits(bool all, std::vector<RawHit>& out) : all_(all), out_(out) {}

    // Bullet clips the rest of the search to the returned fraction, so returning the hit's own
    // fraction rules out anything farther, while returning the untouched 1 keeps the whole ray
    // open.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const RawHit hit{r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                         r.m_hitFraction, normal};
        m_collisionObject = r.m_collisionObject;
        if (all_) {
            out_.push_back(hit);
            return m_closestHitFraction;  // keep looking along the whole ray
        }
        if (out_.empty())
            out_.push_back(hit);
        else if (hit.fraction < out_.front().fraction)
            out_.front() = hit;
        m_closestHitFraction = hit.fraction;
        return hit.fraction;
    }

private:
    bool all_;
    std::vector<RawHit>& out_;
};

// Stops at the first solid collider of a static or kinematic object that the shape really meets.
class FixedOverlap : public btCollisionWorld::ContactResultCallback {
public:
    // Replaces Bullet's group and mask test altogether. Once something is found, the remaining
    // candidates are refused, which ends the work early.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (found) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->isStaticOrKinematicObject() && object->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are merely close; only a negative distance means the
        // shapes overlap, so exact touching doesn't count.
        if (point.getDistance() < 0.0f) found = true;
        return 0.0f;
    }
    bool found = false;
};

}  // namespace

bool Physics3D::World::sphereMeetsFixed(const glm::vec3& center, float radius) {
    flush();
    btSphereShape sphere(radius);
    // The probe is never added to the world; it borrows the sphere, which is declared first and so
    // outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bullet::toBt(center)));
    FixedOverlap overlap;
    dynamics.contactTest(&probe, overlap);
    return overlap.found;
}

void Physics3D::World::raycast(const Ray& ray, float maxDistance, bool all, std::vector<RaycastHit>& out) {
    flush();
    // NaN becomes 0 and finds nothing; infinity is cut to the longest ray.
    const float length = std::min(std::isnan(maxDistance) ? 0.0f : maxDistance, kLongestRay);
    const float directionLength = glm::length(ray.direction);
    // The negated tests also turn away NaN. Without this a zero direction would be divided by its
    // own length.
    if (!(length > 0.0f) || !(directionLength > 0.0f)) return;
    const glm::vec3 direction = ray.direction / directionLength;
    const btVector3 from = bullet::toBt(ray.origin);
    const btVector3 to = bullet::toBt(ray.origin + direction * length);

    std::vector<RawHit> raw;
    RayHits hits(all, raw);
    dynamics.rayTest(from, to, hits);
    // Bullet reports hits in no useful order; callers get the nearest first, appended to whatever
    // out already holds.
    std::sort(raw.begin(), raw.end(),
              [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& h : raw) {
        Collider::Native* n = colliderNativeOf(*h.object, h.child);
        if (!n) continue;
        RaycastHit hit;
        hit.collider = n->owner;
        Rigidbody* body = n->owner->attachedRigidbody();
        // A collider that belongs to a body reports the body's object, which may be a parent of
        // its own.
        hit.object = body ? &body->gameObject() : &n->owner->gameObject();
        // With length 5 and fraction 0.4 the hit lies 2 units from the origin, because direction
        // has unit length.
        hit.point = ray.origin + direction * (h.fraction * length);
        hit.normal = glm::normalize(bullet::toGlm(h.normal));
        hit.distance = h.fraction * length;
        out.push_back(hit);
    }
}

}  // namespace engine
