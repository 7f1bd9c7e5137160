/*
 * Ties the fields of a checker action to their names in scene data and rejects, by throwing a
 * FieldError, an action that could not be carried out.
 */
#include "game/level/CheckerAction.h"

#include "engine/core/SchemaBuilder.h"

namespace {
constexpr engine::EnumEntry<CheckerAction::Kind> kKinds[] = {{"tap", CheckerAction::Kind::tap},
                                                             {"drag", CheckerAction::Kind::drag}};
}

std::span<const engine::EnumEntry<CheckerAction::Kind>> enumEntries(CheckerAction::Kind) { return kKinds; }

void CheckerAction::describe(engine::SchemaBuilder<CheckerAction>& s) {
    s.field("kind", &CheckerAction::kind)
        .field("target", &CheckerAction::target)
        .field("dragTo", &CheckerAction::dragTo)
        .field("dragBy", &CheckerAction::dragBy)
        .field("frames", &CheckerAction::frames)
        .validate([](const CheckerAction& a) {
            if (!a.target) throw engine::FieldError("target: the action needs the object it starts on");
            // One of the two is enough: dragBy (0, 40) passes without dragTo. A tap passes with
            // neither, as it needs no end point.
            if (a.kind == Kind::drag && !a.dragTo && a.dragBy == glm::vec2(0.0f))
                throw engine::FieldError("a drag needs dragTo or dragBy");
            if (a.frames < 1) throw engine::FieldError("frames must be at least 1");
        });
}
