/*
 * Ties the level-play component types to the names that scene files use for them, and sets the 2D
 * collision rule between gas and water. The pin group's description also carries a check on its
 * fields. Registration and physics setup are separate entry points that share no state here.
 */
#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics2D.h"
#include "game/GameModule.h"
#include "game/collect/CharacterController.h"
#include "game/effects/FadeEffectHandler.h"
#include "game/collect/CollectingHandler.h"
#include "game/collect/StuckLevelWatch.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/GameManager.h"
#include "game/level/CheckerAction.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/DynamicParticle.h"
#include "game/liquid/ParticleGate.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/MainPinHandler.h"
#include "game/pins/PinPathMover.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"

// The validator looks at the whole group and rejects it by throwing FieldError when MainObj is
// empty; an unset targetPoint passes.
void MainPinHandler::describe(engine::SchemaBuilder<MainPinHandler>& s) {
    s.field("MainObj", &MainPinHandler::MainObj).field("targetPoint", &MainPinHandler::targetPoint).validate(
        [](const MainPinHandler& group) {
            if (!group.MainObj) throw engine::FieldError("MainObj: a pin group needs the body that moves");
        });
}

// The strings are what scene files refer to, so renaming a class must leave its string alone or
// those files no longer match.
void registerGameComponents() {
    engine::registerComponent<GameManager>("GameManager");
    engine::registerComponent<LevelInfo>("LevelInfo");
    engine::registerComponent<CheckerAction>("CheckerAction");
    engine::registerComponent<MainPinHandler>("MainPinHandler");
    engine::registerComponent<PinPuller>("PinPuller");
    engine::registerComponent<PinPullerType2>("PinPullerType2");
    engine::registerComponent<PinPathMover>("PinPathMover");
    engine::registerComponent<PathCube>("PathCube");
    engine::registerComponent<WaterCreator>("WaterCreator");
    engine::registerComponent<LiquidDropHandler>("LiquidDropHandler");
    engine::registerComponent<DynamicParticle>("DynamicParticle");
    engine::registerComponent<ParticleGenerator>("ParticleGenerator");
    engine::registerComponent<ParticleGate>("ParticleGate");
    engine::registerComponent<CollectingHandler>("CollectingHandler");
    engine::registerComponent<StuckLevelWatch>("StuckLevelWatch");
    engine::registerComponent<CharacterController>("CharacterController");
    engine::registerComponent<PlayAreaUIHandler>("PlayAreaUIHandler");
    engine::registerComponent<FadeEffectHandler>("FadeEffectHandler");
    provideLevelPlay();
}

void setUpGamePhysics(engine::Engine& engine) {
    const int water = engine.layers().add("Water");
    const int gas = engine.layers().add("Gas");
    // The rule needs the two indices returned by add(), so both layers come first. Without a
    // Physics2D system the layers still exist, but this rule is silently skipped.
    if (auto* physics = engine.system<engine::Physics2D>()) physics->setLayerCollision(gas, water, false);
}
