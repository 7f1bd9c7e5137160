#pragma once

#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// One thing a player can do in a level, written down for the level checker: a tap on an object,
// or a drag that starts on an object and ends on another object or a number of pixels away.
// The game itself never reads it.
class CheckerAction : public engine::Component {
public:
    enum class Kind { tap, drag };

    Kind kind = Kind::tap;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> dragTo;
    glm::vec2 dragBy{0.0f};
    int frames = 30;

    static void describe(engine::SchemaBuilder<CheckerAction>& s);
};

std::span<const engine::EnumEntry<CheckerAction::Kind>> enumEntries(CheckerAction::Kind);
