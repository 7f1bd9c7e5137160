#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine
class GameManager;

// Ends a level that can no longer change: every pin pulled, locked or moved all the way, and
// every drop at rest short of the win. After a short pause it is lost, the way a level is lost
// at its tenth wrong drop, and the fail page says why. Without it such a level sits for ever.
class StuckLevelWatch : public engine::Component {
public:
    // Seconds the level must stay stuck before it is lost.
    float PauseSeconds = 2.0f;
    float StuckSeconds = 0.0f;
    float SinceLook = 0.0f;

    static void describe(engine::SchemaBuilder<StuckLevelWatch>& s);
    void onUpdate() override;

    // Whether the player can still move a pin of the level.
    static bool MovesLeft(const engine::GameObject& level);
    // Whether the level's liquid, in 3D and in 2D, has come to rest short of the win.
    static bool LiquidResting(const GameManager& game, const engine::GameObject& level);
    // Whether a gate that the 2D liquid opens is still closed while some 2D drop moves: the
    // liquid may yet open it, so the level can still change.
    static bool GateMayOpen(const engine::GameObject& level);
    // Drops still moving, and in `all` every drop.
    static int MovingDrops(const engine::GameObject& level, int& all);
};
