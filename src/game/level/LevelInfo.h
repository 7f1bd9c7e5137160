#pragma once

#include <string>
#include <vector>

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

    static void describe(engine::SchemaBuilder<LevelInfo>& s);
};
