#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine
class CollectingHandler;

// The root of one level: its liquids and its collectors, each with a liquid type 1..5.
class LevelInfo : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> LiquidList;
    std::vector<int> LiquidTagsList;
    std::vector<engine::Ref<CollectingHandler>> CollectingHandlersList;
    std::vector<int> CollectingHandlersTagList;
    // The line shown over the level until the first touch: what is new in it, if anything.
    std::string hint;
    // Where the hint's panel stands, its middle in canvas units from the middle of the screen, and
    // its size: a level whose pieces lie under the usual band moves the panel into a free one (a
    // narrow panel beside a stream down the middle holds its line in several rows).
    float hintX = 0.0f;
    float hintY = -235.0f;
    glm::vec2 hintSize{960.0f, 130.0f};

    static void describe(engine::SchemaBuilder<LevelInfo>& s);
};
