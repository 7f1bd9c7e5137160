#include "engine/core/SchemaBuilder.h"
#include "game/GameManager.h"
#include "game/GameModule.h"

void registerGameComponents() { engine::registerComponent<GameManager>("GameManager"); }
