#include "engine/core/SchemaBuilder.h"
#include "game/effects/BlurController.h"
#include "game/effects/EffectsModule.h"

void registerEffectComponents() { engine::registerComponent<BlurController>("BlurController"); }
