/*
 * Builds the Bullet shape and the world pose for an engine collider. makeBulletShape picks the
 * shape by the collider's type and works the object's scale into its dimensions, while
 * colliderWorldPose gives only position and rotation. The two belong together: the shape is built
 * around its own origin, and the collider's centre offset enters through the pose.
 */
#include "engine/physics/BulletShapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// Bullet misbehaves on zero-sized shapes (a flat box has no inside); keep a sliver.
constexpr float kMinExtent = 1e-4f;

// Drops the sign as well, so a mirrored scale of -2 gives the same size as 2, and 0 becomes
// 0.0001.
float atLeast(float v) {
    return std::max(std::abs(v), kMinExtent);
}

std::string where(const Collider& c) {
    return c.typeName() + " on '" + c.gameObject().path() + "'";
}

// The result is 0, 1 or 2 whatever comes in, so callers may index a vector with it.
int checkedAxis(const Collider& c, int direction) {
    if (direction >= 0 && direction <= 2) return direction;
    platform::log::error(where(c) + ": direction " + std::to_string(direction) +
                         " is not 0 (x), 1 (y) or 2 (z); using 1");
    return 1;
}

// Radius and length of a round shape along `axis`, scaled.
struct Round {
    float radius;
    float length;
};

// The radius takes the larger of the two scales across the axis, since these shapes stay round.
// Radius 0.5 and height 2 along y under scale (2, 3, 4) give radius 2 and length 6.
Round scaledRound(float radius, float height, int axis, const glm::vec3& scale) {
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::abs(scale[i]));
    return {atLeast(radius * across), atLeast(height * std::abs(scale[axis]))};
}

std::unique_ptr<btCollisionShape> capsule(const Round& r, int axis) {
    // Bullet adds the two round caps to the height it is given, so they are taken off here: length
    // 6 and radius 2 leave 2. A length under two radii leaves 0, and the capsule is then a ball.
    const float cylinder = std::max(r.length - 2.0f * r.radius, 0.0f);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r.radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r.radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r.radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> cylinder(const Round& r, int axis) {
    btVector3 half(r.radius, r.radius, r.radius);
    // Bullet takes half extents here, so the length is halved while the other two components stay
    // the radius.
    half[axis] = r.length * 0.5f;
    switch (axis) {
        case 0:
            return std::make_unique<btCylinderShapeX>(half);
        case 2:
            return std::make_unique<btCylinderShapeZ>(half);
        default:
            return std::make_unique<btCylinderShape>(half);
    }
}

std::unique_ptr<btCollisionShape> sphereShape(const SphereCollider& sphere,
                                              const glm::vec3& scale) {
    // A ball cannot stretch, so the widest scale decides: radius 0.5 under (1, 3, 2) becomes 1.5.
    const float widest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(atLeast(sphere.radius * widest));
}

}  // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const Collider& collider) {
    const glm::vec3 scale = collider.transform().lossyScale();
    // A drop's ball, by far the most common, is told apart by its exact type first: a failed cast
    // compares type names.
    if (typeid(collider) == typeid(SphereCollider))
        return sphereShape(static_cast<const SphereCollider&>(collider), scale);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const glm::vec3 s = box->size * scale * 0.5f;
        return std::make_unique<btBoxShape>(btVector3(atLeast(s.x), atLeast(s.y), atLeast(s.z)));
    }
    // Catches classes derived from SphereCollider, which the exact type test above lets through.
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return sphereShape(*sphere, scale);
    if (const auto* c = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = checkedAxis(collider, c->direction);
        return capsule(scaledRound(c->radius, c->height, axis, scale), axis);
    }
    if (const auto* c = dynamic_cast<const CylinderCollider*>(&collider)) {
        const int axis = checkedAxis(collider, c->direction);
        return cylinder(scaledRound(c->radius, c->height, axis, scale), axis);
    }
    platform::log::error(where(collider) + ": not a shape the 3D physics knows; it collides as nothing");
    // An empty shape rather than null, so the caller has an object to use in every case.
    return std::make_unique<btEmptyShape>();
}

btTransform colliderWorldPose(const Collider& collider) {
    const Transform& t = collider.transform();
    return bullet::pose(t.transformPoint(collider.center), t.rotation());
}

}  // namespace engine
