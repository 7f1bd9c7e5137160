#include "game/collect/StuckLevelWatch.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "game/collect/CollectingHandler.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/DynamicParticle.h"
#include "game/liquid/ParticleGate.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/PinPathMover.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"

namespace {

// A drop slower than this is at rest; sleeping bodies are at rest whatever they were given.
constexpr float kRestingSpeed = 0.3f;
constexpr int kWinPercent = 90;
constexpr int kFewDrops = 8;
constexpr int kFewPerCent = 3;
constexpr float kLookEvery = 0.25f;  // seconds

template <class T>
std::vector<T*> inLevel(const engine::GameObject& level, bool includeInactive = false) {
    std::vector<T*> found;
    level.getComponentsInChildren(found, includeInactive);
    return found;
}

}  // namespace

void StuckLevelWatch::describe(engine::SchemaBuilder<StuckLevelWatch>& s) {
    s.field("PauseSeconds", &StuckLevelWatch::PauseSeconds);
}

bool StuckLevelWatch::MovesLeft(const engine::GameObject& level) {
    for (const PinPuller* pin : inLevel<PinPuller>(level))
        if (pin->HasMoveLeft()) return true;
    for (const PinPullerType2* pin : inLevel<PinPullerType2>(level))
        if (!pin->pinTriggered) return true;
    // A path mover stops and clears its trigger at the end of its run: sent forward and
    // arrived, it is used.
    for (const PinPathMover* pin : inLevel<PinPathMover>(level))
        if (pin->pinTriggered || !pin->_switch) return true;
    return false;
}

bool StuckLevelWatch::GateMayOpen(const engine::GameObject& level) {
    const std::vector<ParticleGate*> gates = inLevel<ParticleGate>(level);
    if (std::none_of(gates.begin(), gates.end(), [](const ParticleGate* gate) { return !gate->isOpen; })) return false;
    for (const DynamicParticle* particle : inLevel<DynamicParticle>(level)) {
        const auto* body = particle->gameObject().getComponent<engine::Rigidbody2D>();
        if (body && glm::length(body->velocity()) > kRestingSpeed) return true;
    }
    return false;
}

int StuckLevelWatch::MovingDrops(const engine::GameObject& level, int& all) {
    int moving = 0;
    all = 0;
    // A pipe's stream never stops and counts for no cup: its drops would keep the level from ever
    // resting, so a level whose batches have all settled short of the win would wait for good.
    std::vector<const engine::GameObject*> streams;
    for (const WaterCreator* creator : inLevel<WaterCreator>(level, true))
        if (creator->isPipe && creator->waterContainer) streams.push_back(creator->waterContainer.get());
    const auto inStream = [&streams](const engine::Rigidbody& body) {
        const engine::Transform* parent = body.gameObject().transform().parent();
        return parent && std::find(streams.begin(), streams.end(), &parent->gameObject()) != streams.end();
    };
    if (auto* physics = engine::Engine::current().system<engine::Physics3D>())
        physics->forEachBody([&](const engine::Rigidbody& body) {
            if (body.isKinematic() || inStream(body)) return;
            ++all;
            if (!body.isSleeping() && glm::length(body.velocity()) > kRestingSpeed) ++moving;
        });
    for (const DynamicParticle* particle : inLevel<DynamicParticle>(level)) {
        const auto* body = particle->gameObject().getComponent<engine::Rigidbody2D>();
        if (!body) continue;
        ++all;
        if (glm::length(body->velocity()) > kRestingSpeed) ++moving;
    }
    return moving;
}

bool StuckLevelWatch::LiquidResting(const GameManager& game, const engine::GameObject& level) {
    int all = 0;
    const int moving = MovingDrops(level, all);
    // A few drops may tremble in a corner for good; they count as still as long as they are
    // few and could not make the win even if every one of them were collected.
    const int few = std::max(kFewDrops, all * kFewPerCent / 100);
    return moving <= few && WholePercent(game.TotalCollectedCount + moving, game.TotalTargetCount) < kWinPercent;
}

void StuckLevelWatch::onUpdate() {
    // Looked at a few times a second: the pause is long, and the look walks the level's pins
    // (and, once none is left, every drop).
    SinceLook += engine::time::deltaTime();
    if (SinceLook < kLookEvery) return;
    const float elapsed = SinceLook;
    SinceLook = 0.0f;
    GameManager* game = GameManager::Instance;
    const LevelInfo* level = game ? game->scr_Levelinfo.get() : nullptr;
    if (!level || game->m_GameState != GameManager::e_GameState::GamePlay || game->Percentage >= kWinPercent ||
        MovesLeft(level->gameObject()) || GateMayOpen(level->gameObject()) ||
        !LiquidResting(*game, level->gameObject())) {
        StuckSeconds = 0.0f;
        return;
    }
    StuckSeconds += elapsed;
    if (StuckSeconds < PauseSeconds) return;
    for (const auto& collector : level->CollectingHandlersList)
        if (CollectingHandler* c = collector.get()) {
            c->DecideLoss(GameManager::e_LossReason::Stuck);
            return;
        }
}
