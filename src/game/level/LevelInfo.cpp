/*
 * Registers a level root's fields with the schema and attaches the check that its values fit
 * together. The liquids and the collectors each come as two parallel lists, objects in one and
 * types in the other, so the check compares lengths first and then the types themselves. The first
 * rule broken throws engine::FieldError and the later ones are not looked at.
 */
#include "game/level/LevelInfo.h"

#include "engine/core/SchemaBuilder.h"
#include "game/collect/CollectingHandler.h"

namespace {

void requireTypes(const std::vector<int>& types, const char* list) {
    // The reported item counts from 0: for {2, 6} the message names item 1 with value 6. An empty
    // list passes.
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
        .field("hintX", &LevelInfo::hintX)
        .field("hintY", &LevelInfo::hintY)
        .field("hintSize", &LevelInfo::hintSize)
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
            // GameManager keeps a drop total, a colour and materials for five types, so a type
            // outside 1..5 would have none of them.
            requireTypes(level.LiquidTagsList, "LiquidTagsList");
            requireTypes(level.CollectingHandlersTagList, "CollectingHandlersTagList");
            // Written as a negated "above 0" so that a NaN size, which fails every comparison, is
            // refused as well.
            if (!(level.hintSize.x > 0.0f && level.hintSize.y > 0.0f))
                throw engine::FieldError("hintSize: the hint's panel needs a width and a height above 0");
        });
}
