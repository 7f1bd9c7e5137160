#include "game/level/LevelInfo.h"

#include "engine/core/SchemaBuilder.h"
#include "game/collect/CollectingHandler.h"

namespace {

void requireTypes(const std::vector<int>& types, const char* list) {
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] < 1 || types[i] > 5)
            throw engine::FieldError(std::string(list) + " item " + std::to_string(i) + " is " +
                                     std::to_string(types[i]) + ": liquid types run from 1 to 5");
}

}  // namespace

void LevelInfo::describe(engine::SchemaBuilder<LevelInfo>& s) {
    s.field("LiquidList", &LevelInfo::LiquidList)
        .field("LiquidTagsList", &LevelInfo::LiquidTagsList)
        .field("CollectingHandlersList", &LevelInfo::CollectingHandlersList)
        .field("CollectingHandlersTagList", &LevelInfo::CollectingHandlersTagList)
        .field("hint", &LevelInfo::hint)
        .validate([](const LevelInfo& level) {
            if (level.LiquidList.size() != level.LiquidTagsList.size())
                throw engine::FieldError("LiquidList has " + std::to_string(level.LiquidList.size()) +
                                         " liquids but LiquidTagsList " + std::to_string(level.LiquidTagsList.size()) +
                                         " types");
            if (level.CollectingHandlersList.size() != level.CollectingHandlersTagList.size())
                throw engine::FieldError("CollectingHandlersList has " +
                                         std::to_string(level.CollectingHandlersList.size()) +
                                         " collectors but CollectingHandlersTagList " +
                                         std::to_string(level.CollectingHandlersTagList.size()) + " types");
            requireTypes(level.LiquidTagsList, "LiquidTagsList");
            requireTypes(level.CollectingHandlersTagList, "CollectingHandlersTagList");
        });
}
