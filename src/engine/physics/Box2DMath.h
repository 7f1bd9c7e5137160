#pragma once

// Angles and vectors between the engine's 3D transforms and Box2D's plane. Internal to the physics
// folder.

#include <cmath>
#include <numbers>

#include <box2d/b2_math.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::box2d {

// The turn about z of a rotation: where it sends the x axis.
inline float zAngle(const glm::quat& q) {
    const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

inline glm::quat zRotation(float angle) {
    return glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Into -pi..pi, so a turn goes the short way round.
inline float wrapAngle(float a) {
    constexpr float pi = std::numbers::pi_v<float>;
    return a - 2.0f * pi * std::floor((a + pi) / (2.0f * pi));
}

inline b2Vec2 toB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine::box2d
