/*
 * Turns a camera's transform and lens settings into matrices and converts points between screen
 * and world. worldToScreenPoint goes through both matrices, while screenToWorldPoint builds its
 * result from the camera's position and axes without inverting a projection, and screenPointToRay
 * calls it twice. Enabled cameras stand in one shared list, which main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/LiveList.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Live cameras in the order they were enabled.
std::vector<Camera*>& liveCameras() { return LiveList<Camera>::items(); }

// At least 1 pixel each way, so that a window of no size does not divide by zero: 0 by 0 gives an
// aspect of 1.
glm::vec2 screenSize() {
    const Screen& s = Engine::current().screen();
    return {static_cast<float>(std::max(s.width(), 1)), static_cast<float>(std::max(s.height(), 1))};
}

}  // namespace

void Camera::describe(SchemaBuilder<Camera>& s) {
    s.field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask);
}

// Also removed here, so that a camera destroyed while enabled leaves no dangling pointer in the
// list.
Camera::~Camera() { LiveList<Camera>::remove(this); }
void Camera::onEnable() { liveCameras().push_back(this); }
void Camera::onDisable() { LiveList<Camera>::remove(this); }

const std::vector<Camera*>& Camera::live() { return liveCameras(); }

Camera* Camera::main() {
    for (Camera* c : liveCameras())
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    // The texture's size is used unclamped, so its height must not be 0.
    if (targetTexture)
        return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
    const glm::vec2 size = screenSize();
    return size.x / size.y;
}

glm::mat4 Camera::viewMatrix() const {
    // The camera looks along its +z; the view space of OpenGL looks along -z, hence the flip.
    const glm::mat4 world = transform().localToWorld();
    // Rebuilt from rotation and position alone, so that the scale of the object or its parents
    // does not stretch the view.
    glm::mat4 unscaled = glm::mat4_cast(transform().rotation());
    unscaled[3] = glm::vec4(glm::vec3(world[3]), 1.0f);
    // The inverse comes first, then the flip: for an unturned camera at the origin, a point at
    // (0,0,5) lands at z = -5, in front in OpenGL's terms.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(unscaled);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With a size of 5 and an aspect of 2, w is 10, so the view is 20 wide and 10 high.
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(glm::vec2 pixels) const {
    const glm::vec3 nearPoint = screenToWorldPoint({pixels, nearClipPlane});
    // Any second depth would give the same line; one unit further works for both projections. The
    // ray starts on the near plane, so hit distances count from there and not from the camera.
    const glm::vec3 farPoint = screenToWorldPoint({pixels, nearClipPlane + 1.0f});
    Ray ray;
    ray.origin = nearPoint;
    ray.direction = glm::normalize(farPoint - nearPoint);
    return ray;
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 size = screenSize();
    // Maps pixels to -1..1 across the screen: x = 600 of 800 gives 0.5. Points off the screen
    // simply go beyond that range.
    const glm::vec2 ndc = glm::vec2(screen) / size * 2.0f - 1.0f;
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return position + right * (ndc.x * w) + up * (ndc.y * h) + forward * screen.z;
    }
    // The view widens with depth: at 60 degrees and depth 10, half the height is about 5.77. At
    // depth 0 each pixel gives the camera's own position.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * screen.z;
    const float halfWidth = halfHeight * aspect();
    return position + forward * screen.z + right * (ndc.x * halfWidth) + up * (ndc.y * halfHeight);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec2 size = screenSize();
    const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
    // In perspective, w is the depth in front of the camera: zero in the camera's own plane, and
    // negative behind it, which mirrors x and y. Callers should check that the returned z is
    // positive before using them.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Depth is measured along the camera's forward axis in world units, unlike ndc.z, so the
    // result can be passed back to screenToWorldPoint.
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, local.z};
}

}  // namespace engine
