/*
 * Binds the blur and the level dressing each to a name that equals its class name.
 */
#include "engine/core/SchemaBuilder.h"
#include "game/effects/BlurController.h"
#include "game/effects/EffectsModule.h"
#include "game/effects/LevelDressing.h"

void registerEffectComponents() {
    engine::registerComponent<BlurController>("BlurController");
    engine::registerComponent<LevelDressing>("LevelDressing");
}
