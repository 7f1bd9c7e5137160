/*
 * Plays a recorded level again on a private engine by giving it the recorded starting state, input
 * and frame times. The constructor refuses a replay from another build, then prepares the store,
 * engine, optional renderer, screen and scene list. play() loads the game scene, restores the
 * backlog, random state and input, and runs the recorded frames in order, reading the result from
 * the game manager after each one.
 */
#include "checker/replay/ReplayPlayer.h"

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "game/level/GameManager.h"

namespace app {
namespace {

constexpr int kGameScene = 1;

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay, std::unique_ptr<engine::RenderDevice> device) : replay_(std::move(replay)) {
    if (replay_.build != buildIdentity())
        throw ReplayError("the replay was recorded by build '" + replay_.build + "' and this is build '" +
                          buildIdentity() + "': physics may round differently, so it would not play the same");
    for (const auto& [key, value] : replay_.store) store_.setInt(key, value);
    registerAllComponents();
    engine::Engine::Options options;
    options.assetsDir = defaultAssetsDir();
    // The engine gets a pointer to store_, which is declared before engine_ in the class and so is
    // destroyed after it.
    options.store = &store_;
    engine_ = std::make_unique<engine::Engine>(options);
    prepareEngine(*engine_);
    if (device) addRenderer(*engine_, std::move(device));
    engine_->screen().setSize(replay_.screenWidth, replay_.screenHeight);
    engine_->scenes().setBuildList(buildList());
}

ReplayPlayer::~ReplayPlayer() = default;

ReplayOutcome ReplayPlayer::play(const std::function<bool(double)>& afterFrame) {
    // Without the start-up scene's manager the game scene sets up the selected level in its first
    // frame, as the level was set up in the replay's first frame.
    engine_->scenes().loadSceneNow(kGameScene);
    // Backlog, random state and input are set after the scene load, so nothing the load does to
    // them reaches the first replayed frame.
    engine_->setFixedBacklog(replay_.backlog);
    engine_->random().setSeed(replay_.seed);
    engine_->random().restore(replay_.random);
    engine_->input().restore(replay_.input);
    ReplayOutcome result;
    const double start = engine_->clock().time();
    for (size_t i = 0; i < replay_.frames.size(); ++i) {
        // A frame's events are queued before it runs, as they were when recorded.
        for (const engine::InputEvent& e : replay_.frames[i].events) engine_->input().push(e);
        engine_->frame(replay_.frames[i].delta);
        const GameManager* game = GameManager::Instance;
        if (i == 0 && (!game || game->m_GameState != GameManager::e_GameState::GamePlay || game->SelectedLevelNo != replay_.level))
            throw ReplayError("level " + std::to_string(replay_.level) + " of the replay could not be set up");
        // This is clock time, which caps long frames, so it can be less than the sum of the
        // recorded deltas.
        const double seconds = engine_->clock().time() - start;
        // The first outcome and its time stay; later frames still update the percentage, the wrong
        // drops and the length.
        if (game && result.outcome == Outcome::None) {
            if (game->m_GameState == GameManager::e_GameState::LC) result.outcome = Outcome::Win;
            if (game->m_GameState == GameManager::e_GameState::LF) result.outcome = Outcome::Loss;
            if (result.outcome != Outcome::None) result.secondsToOutcome = seconds;
        }
        if (game) {
            result.percent = game->Percentage;
            result.wrongDrops = game->LiquidWrongCollectedCount;
        }
        result.seconds = seconds;
        // The frame just played is already in the result when the callback stops the replay.
        if (afterFrame && !afterFrame(seconds)) break;
    }
    return result;
}

}  // namespace app
