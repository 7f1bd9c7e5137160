/*
 * Runs the game scene frame by frame, feeds it taps and drags through scripted input and reads the
 * result back from the game manager. The calls that wait or act advance through step, which notes
 * when the outcome falls. A run built with Loaded has played no frame yet and needs start before
 * it is used. The manager is found through a static instance, so two runs alive in one process
 * would read the same one.
 */
#include "checker/LevelRun.h"

#include <algorithm>

#include "session/EngineSetup.h"
#include "checker/EscapedDrops.h"
#include "session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "game/collect/StuckLevelWatch.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/liquid/WaterCreator.h"
#include "screens/LevelCompleteHandler.h"

namespace app {
namespace {

constexpr int kGameScene = 1;
constexpr double kSettleLimit = 15.0;  // seconds of game time to wait for the liquid
constexpr float kRestingSpeed = 0.3f;  // a drop slower than this counts as settled
// Calm frames needed in a row, because a drop at the top of a bounce is slow for a moment without
// being at rest.
constexpr int kSettledFrames = 20;

}  // namespace

LevelRun::LevelRun(int level, bool drawing, uint64_t seed, const std::function<void(engine::Engine&)>& prepare) {
    load(level, drawing, seed, prepare);
    engine_->runFrames(1);
}

// The default seed set here lasts until start puts the run's own in its place.
LevelRun::LevelRun(int level, Loaded) { load(level, false, engine::Random::kDefaultSeed, {}); }

void LevelRun::start(uint64_t seed) {
    // Loading the scene draws nothing from the random source: seeding now is seeding before it.
    engine_->random().setSeed(seed);
    engine_->runFrames(1);
}

// The order matters: the level number goes into the store, and the seed, renderer and `prepare`
// are dealt with, before the scene is loaded at the end.
void LevelRun::load(int level, bool drawing, uint64_t seed, const std::function<void(engine::Engine&)>& prepare) {
    store_.setInt("SelectedLevel", level);
    store_.setInt("UnlockedLevel", level);
    engine::Engine::Options options;
    options.assetsDir = defaultAssetsDir();
    // The engine gets a pointer to the store. store_ is declared before engine_ in the class, so
    // it is destroyed after it.
    options.store = &store_;
    engine_ = std::make_unique<engine::Engine>(options);
    engine_->random().setSeed(seed);
    prepareEngine(*engine_);
    if (drawing) renderer_ = &addRenderer(*engine_, engine::makeGlRenderDevice());
    engine_->scenes().setBuildList(buildList());
    if (prepare) prepare(*engine_);
    // Without the start-up scene's manager the game scene goes straight into the level.
    engine_->scenes().loadSceneNow(kGameScene);
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the complete
// type to delete it.
LevelRun::~LevelRun() = default;

GameManager* LevelRun::game() const { return GameManager::Instance; }

double LevelRun::time() const { return engine_->clock().time(); }

std::vector<CheckerAction*> LevelRun::actions() const {
    std::vector<CheckerAction*> found;
    if (!game() || !game()->scr_Levelinfo) return found;
    game()->scr_Levelinfo->gameObject().getComponentsInChildren(found, true);
    return found;
}

// A missing manager and game states other than LC and LF all read as undecided.
Outcome LevelRun::outcome() const {
    if (!game()) return Outcome::None;
    switch (game()->m_GameState) {
        case GameManager::e_GameState::LC: return Outcome::Win;
        case GameManager::e_GameState::LF: return Outcome::Loss;
        default: return Outcome::None;
    }
}

bool LevelRun::lostStuck() const {
    // A loss is reported only when the manager exists, so the second half needs no null test.
    return outcome() == Outcome::Loss && game()->m_LossReason == GameManager::e_LossReason::Stuck;
}

int LevelRun::countedDrops() const {
    return game() ? game()->TotalCollectedCount + game()->LiquidWrongCollectedCount : 0;
}

// The app:: prefix is needed: inside the class the plain name finds this member and hides the free
// function.
int LevelRun::escapedDrops() const { return app::escapedDrops(*engine_->scenes().activeScene()); }

// Plays at least one frame, even when the outcome is already decided. Calm frames count only once
// `minimum` has passed, so settle(1.0) on a still level returns about 20 frames after the first
// second. A minimum beyond kSettleLimit is cut short by that limit.
void LevelRun::settle(double minimum, bool pastOutcome) {
    const double start = time();
    int calm = 0;
    while (time() - start < kSettleLimit) {
        step();
        if (!pastOutcome && outcome() != Outcome::None) return;
        if (time() - start < minimum) continue;
        // One restless frame sets the count back to zero.
        calm = liquidIsResting() ? calm + 1 : 0;
        if (calm >= kSettledFrames) return;
    }
}

std::optional<LevelRun::CompletePage> LevelRun::runToCompletePage() {
    const LevelCompleteHandler* page = LevelCompleteHandler::_Instance;
    if (outcome() != Outcome::Win || !page) return std::nullopt;
    const double start = time();
    // Zero stars means the page has not given them yet. If they are already there, no frame is
    // played.
    while (page->starCount == 0) {
        if (time() - start > kSettleLimit) return std::nullopt;
        step();
    }
    return CompletePage{page->starCount, page->starPercent};
}

// A moment already past plays no frame; otherwise the run stops on the first frame at or after it,
// up to a frame late.
void LevelRun::runUntil(double moment) {
    while (time() < moment && outcome() == Outcome::None) step();
}

void LevelRun::perform(const CheckerAction& action) {
    const engine::Camera* camera = game() ? game()->PlayAreaCamera.get() : nullptr;
    if (!camera || !action.target) return;
    auto screenOf = [camera](const engine::GameObject& o) {
        return glm::vec2(camera->worldToScreenPoint(o.transform().position()));
    };
    // Screen positions are taken once, before the gesture, so a target that moves during a drag is
    // not followed.
    const glm::vec2 from = screenOf(*action.target);
    engine::ScriptedInput input(engine_->input());
    int frames = 3;
    if (action.kind == CheckerAction::Kind::tap) {
        input.tap(from);
    } else {
        // A dragTo object takes precedence over dragBy, which is an offset in screen units.
        const glm::vec2 to = action.dragTo ? screenOf(*action.dragTo) : from + action.dragBy;
        input.drag(from, to, action.frames);
        frames += action.frames;
    }
    // The gesture is played to its end even if the outcome falls midway: 3 frames for a tap, 13
    // for a drag of 10.
    for (int i = 0; i < frames; ++i) step();
}

void LevelRun::picture(const std::filesystem::path& file) {
    if (auto drawn = frame()) engine::writePng(*drawn, file);
}

// Capturing moves the game on by one frame, so a run with pictures is slightly ahead of the same
// run without them.
std::shared_ptr<engine::Texture> LevelRun::frame() {
    if (!renderer_) return nullptr;
    engine_->runFrames(1);
    return renderer_->captureScreen();
}

void LevelRun::step() {
    engine_->runFrames(1);
    // Zero stands for undecided, so the first decided frame sets the time and later ones leave it
    // alone.
    if (outcomeTime_ == 0.0 && outcome() != Outcome::None) outcomeTime_ = time();
}

// Resting when nearly every drop is slow. A pipe's stream never rests: its drops are left out.
// Asked every frame while the checker waits, so it reads the physics' own list of bodies rather
// than walking the scene; the level's spawners are found once.
bool LevelRun::liquidIsResting() {
    if (!streamsFound_) {
        std::vector<WaterCreator*> spawners;
        for (const auto& root : engine_->scenes().activeScene()->roots()) root->getComponentsInChildren(spawners);
        for (const WaterCreator* spawner : spawners)
            if (spawner->isPipe && spawner->waterContainer) streams_.push_back(spawner->waterContainer.get());
        streamsFound_ = true;
    }
    size_t fast = 0, dynamic = 0;
    engine_->system<engine::Physics3D>()->forEachBody([&](const engine::Rigidbody& body) {
        if (body.isKinematic()) return;
        // A drop belongs to a stream when its direct parent is one of the pipes' containers.
        if (!streams_.empty() &&
            std::find(streams_.begin(), streams_.end(), body.gameObject().parent()) != streams_.end())
            return;
        ++dynamic;
        if (!body.isSleeping() && glm::length(body.velocity()) > kRestingSpeed) ++fast;
    });
    // Up to 8 moving bodies or 3 per cent are tolerated, whichever is more: 200 bodies allow 8,
    // 1000 allow 30. Without this a few stray drops would hold up the wait until the limit.
    if (fast > std::max<size_t>(8, dynamic * 3 / 100)) return false;
    // Steam still rising to a closed gate may yet let a batch go.
    const GameManager* manager = game();
    // While a gate may still open the level is not at rest, however still the drops are; settle's
    // time limit bounds that wait.
    return !(manager && manager->scr_Levelinfo && StuckLevelWatch::GateMayOpen(manager->scr_Levelinfo->gameObject()));
}

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Win: return "win";
        case Outcome::Loss: return "loss";
        case Outcome::None: break;
    }
    return "none";
}

}  // namespace app
