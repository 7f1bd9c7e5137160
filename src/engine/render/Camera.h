#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/physics/Physics3D.h"

namespace engine {

template <class T>
class SchemaBuilder;
class RenderTexture;

// A view into the scene. It looks down its object's forward axis (+z); screen points are in
// pixels of the whole screen, x to the right and y up.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    bool clearColor = true;  // false: draws over what earlier cameras drew
    float depth = 0.0f;      // cameras draw in rising depth order
    int cullingMask = -1;    // bit per layer drawn
    // Draws into this picture instead of the screen (set from code).
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // The live cameras in the order they went live.
    static const std::vector<Camera*>& live();

    // Width over height of what it draws into: its target texture, or the screen.
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    Ray screenPointToRay(glm::vec2 pixels) const;
    // `screen.z` is the distance in front of the camera.
    glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;

    static void describe(SchemaBuilder<Camera>& s);

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
