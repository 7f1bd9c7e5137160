#pragma once

#include <optional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/KeyNavigation.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A pin that turns instead of sliding: a tap turns it to its target orientation, the next back.
class PinPullerType2 : public engine::Component, public engine::ui::NavigationTarget {
public:
    engine::Ref<engine::GameObject> MainObj;
    engine::Ref<engine::GameObject> targetPoint;
    glm::vec3 originAngles{0.0f};
    bool pinTriggered = false;
    bool _switch = false;

    void PinMover();
    static void describe(engine::SchemaBuilder<PinPullerType2>& s);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onEnable() override;
    void onDisable() override;

    // Reached by the keys at its own object's place; a tap.
    std::optional<glm::vec2> navigationPoint() const override;
};
