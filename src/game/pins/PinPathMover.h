#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/KeyNavigation.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A pin that, once tapped, travels along its waypoints; a second tap sends it back.
// Tapped through the 2D physics and the main camera.
class PinPathMover : public engine::Component, public engine::ui::NavigationTarget {
public:
    std::vector<engine::Ref<engine::GameObject>> pathPoints;
    std::vector<glm::vec3> path;
    engine::Ref<engine::GameObject> pathMoveObj;
    glm::vec3 dirr{0.0f};
    int myPathIndex = 0;
    float speed = 0.2f;
    bool pinTriggered = false;
    bool _switch = false;
    bool pathOrientation = false;

    void PinPulled();
    void MoveForward();
    void MoveBackwards();
    static void describe(engine::SchemaBuilder<PinPathMover>& s);

    void onStart() override;
    void onUpdate() override;
    void onEnable() override;
    void onDisable() override;

    // Reached by the keys at its own object's place; a tap.
    std::optional<glm::vec2> navigationPoint() const override;

private:
    bool clampedAtEnd(bool forward);
    void step(float headingOffsetDegrees);
};

// A waypoint marker: invisible once the level runs.
class PathCube : public engine::Component {
public:
    void onStart() override;
};
