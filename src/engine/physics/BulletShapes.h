#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Physics3D.h"

namespace engine {

// The Bullet shape of a collider, sized by its object's world scale now.
std::unique_ptr<btCollisionShape> makeBulletShape(const Collider& collider);

// Where the collider's shape sits in the world: its object's pose moved by `center`.
btTransform colliderWorldPose(const Collider& collider);

}  // namespace engine
