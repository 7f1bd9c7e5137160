/*
 * Proves levels by playing them: checkLevel() runs every order of a level's checker actions, each
 * in a new engine, and records how it ended. LevelRun carries one such run: it loads the game
 * scene, turns actions into scripted taps and drags, and steps frames until the liquid is calm.
 * GameManager::Instance is shared by all runs, so they follow one another and each is destroyed
 * before the next is built. runLevelCheck() wraps this for a list of levels and prints the
 * results.
 */
#include "app/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <ostream>

#include "app/EngineSetup.h"
#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace app {
namespace {

constexpr int kGameScene = 1;
constexpr double kSettleLimit = 15.0;   // seconds of game time to wait for the liquid
constexpr double kFirstSettle = 1.0;    // the batch takes a moment to appear
constexpr float kRestingSpeed = 0.3f;   // a drop slower than this counts as settled
// Calm frames needed in a row; a single busy frame starts the count again.
constexpr int kSettledFrames = 20;

// One fresh run of the game scene on a level, on a store of its own.
class LevelRun {
public:
    // With `drawing`, frames are drawn (into the current GL context) so pictures can be taken.
    LevelRun(int level, bool drawing) {
        // The level is picked through the store, so both keys must be written before the scene
        // loads.
        store_.setInt("SelectedLevel", level);
        store_.setInt("UnlockedLevel", level);
        engine::Engine::Options options;
        options.assetsDir = defaultAssetsDir();
        options.store = &store_;
        engine_ = std::make_unique<engine::Engine>(options);
        prepareEngine(*engine_);
        if (drawing) renderer_ = &addRenderer(*engine_, engine::makeGlRenderDevice());
        engine_->scenes().setBuildList(buildList());
        // Without the start-up scene's manager the game scene goes straight into the level.
        engine_->scenes().loadSceneNow(kGameScene);
        // One frame is run so the game manager and the level are there for the caller to look up.
        engine_->runFrames(1);
    }

    engine::Engine& engine() { return *engine_; }
    GameManager* game() const { return GameManager::Instance; }

    // Empty when the manager or its level is missing. The pointers belong to this run's scene and
    // must not outlive it.
    std::vector<CheckerAction*> actions() const {
        std::vector<CheckerAction*> found;
        if (!game() || !game()->scr_Levelinfo) return found;
        game()->scr_Levelinfo->gameObject().getComponentsInChildren(found, true);
        return found;
    }

    Outcome outcome() const {
        if (!game()) return Outcome::None;
        switch (game()->m_GameState) {
            case GameManager::e_GameState::LC: return Outcome::Win;
            case GameManager::e_GameState::LF: return Outcome::Loss;
            default: return Outcome::None;
        }
    }

    // Runs frames until the liquid rests, the outcome is decided (unless told to go on) or the
    // limit passes.
    void settle(double minimum = 0.0, bool pastOutcome = false) {
        const double start = engine_->clock().time();
        int calm = 0;
        while (engine_->clock().time() - start < kSettleLimit) {
            step();
            if (!pastOutcome && outcome() != Outcome::None) return;
            // Frames within the minimum do not count as calm: before the batch has appeared
            // nothing moves, and the run would seem settled at once.
            if (engine_->clock().time() - start < minimum) continue;
            calm = liquidIsResting() ? calm + 1 : 0;
            if (calm >= kSettledFrames) return;
        }
    }

    // Plays the action through the input system, as a pointer would, rather than calling the game.
    // Without a camera or a target nothing happens and no frame passes.
    void perform(const CheckerAction& action) {
        const engine::Camera* camera = game() ? game()->PlayAreaCamera.get() : nullptr;
        if (!camera || !action.target) return;
        auto screenOf = [camera](const engine::GameObject& o) {
            return glm::vec2(camera->worldToScreenPoint(o.transform().position()));
        };
        const glm::vec2 from = screenOf(*action.target);
        engine::ScriptedInput input(engine_->input());
        // Three frames cover a tap. A drag adds its own length, so one of 20 frames runs 23 and
        // its release is played before this returns.
        int frames = 3;
        if (action.kind == CheckerAction::Kind::tap) {
            input.tap(from);
        } else {
            // A drag with a target object ends where that object is now; otherwise dragBy is added
            // to the start, so it is an offset on the screen.
            const glm::vec2 to = action.dragTo ? screenOf(*action.dragTo) : from + action.dragBy;
            input.drag(from, to, action.frames);
            frames += action.frames;
        }
        for (int i = 0; i < frames; ++i) step();
    }

    double outcomeTime() const { return outcomeTime_; }

    void picture(const std::filesystem::path& file) {
        if (!renderer_) return;
        // Draws the state to be captured. The frame bypasses step(), so an outcome that falls in
        // it is timed at the next step.
        engine_->runFrames(1);
        if (auto frame = renderer_->captureScreen()) engine::writePng(*frame, file);
    }

private:
    // Notes the time of the first decided frame only; zero stands for "not decided yet". Frames
    // run past the outcome leave the time alone.
    void step() {
        engine_->runFrames(1);
        if (outcomeTime_ == 0.0 && outcome() != Outcome::None) outcomeTime_ = engine_->clock().time();
    }

    // Resting when nearly every drop is slow; a pipe's stream always has a few in flight.
    bool liquidIsResting() const {
        std::vector<engine::Rigidbody*> bodies;
        for (const auto& root : engine_->scenes().activeScene()->roots()) root->getComponentsInChildren(bodies);
        size_t fast = 0, dynamic = 0;
        for (const engine::Rigidbody* body : bodies) {
            if (body->isKinematic) continue;
            ++dynamic;
            if (!body->isSleeping() && glm::length(body->velocity()) > kRestingSpeed) ++fast;
        }
        // Three per cent in whole numbers, but never fewer than 8: with 1000 moving bodies 30 may
        // be fast, while up to 299 the floor of 8 holds. A scene with no moving bodies counts as
        // resting.
        return fast <= std::max<size_t>(8, dynamic * 3 / 100);
    }

    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse,
    // so the store outlives the engine.
    platform::MemoryStore store_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer* renderer_ = nullptr;
    double outcomeTime_ = 0.0;
};

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Win: return "win";
        case Outcome::Loss: return "loss";
        case Outcome::None: break;
    }
    return "none";
}

}  // namespace

LevelReport checkLevel(int level, const std::optional<std::filesystem::path>& pictures) {
    LevelReport report;
    report.level = level;
    std::vector<std::string> names;
    {
        // A throwaway run that only reads the action names. They are copied as strings because the
        // actions die with the probe at the end of this block.
        LevelRun probe(level, false);
        if (!probe.game() || !probe.game()->scr_Levelinfo) {
            report.problem = "the game scene has no level " + std::to_string(level);
            return report;
        }
        for (const CheckerAction* a : probe.actions()) names.push_back(a->gameObject().name());
    }
    if (names.empty()) {
        report.problem = "the level file lists no checker actions";
        return report;
    }
    // next_permutation visits every order only when it starts from the sorted one. Three actions
    // give 6 runs, four give 24.
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    do {
        LevelRun run(level, pictures.has_value());
        // An index from the probe's list is used on this run's list, which relies on the level
        // listing its actions in the same order on each load.
        const std::vector<CheckerAction*> actions = run.actions();
        OrderResult result;
        run.settle(kFirstSettle);
        std::string taken = "level" + std::to_string(level) + "-start";
        // The start looks alike for all orders, so it is drawn for the first one only.
        if (pictures && report.orders.empty()) run.picture(*pictures / (taken + ".png"));
        for (size_t index : order) {
            // Actions left over once the level is decided are neither played nor listed, so two
            // orders with the same deciding beginning give the same list twice.
            if (run.outcome() != Outcome::None) break;
            result.actions.push_back(names[index]);
            run.perform(*actions[index]);
            run.settle();
            taken += "-" + names[index];
            // The name grows with the path taken, as in level3-start-A-B.png; orders that share a
            // beginning write the same file again.
            if (pictures) run.picture(*pictures / (taken + ".png"));
        }
        // The liquid still in the air after the outcome counts toward the best per cent.
        run.settle(0.0, true);
        result.outcome = run.outcome();
        result.secondsToOutcome = run.outcomeTime();
        result.percent = run.game()->Percentage;
        report.bestPercent = std::max(report.bestPercent, result.percent);
        report.orders.push_back(std::move(result));
    } while (std::next_permutation(order.begin(), order.end()));

    const auto has = [&](Outcome o) {
        return std::any_of(report.orders.begin(), report.orders.end(), [o](const OrderResult& r) { return r.outcome == o; });
    };
    // A level where every order wins fails as well, since nothing in it can go wrong; level 1 is
    // excused from that.
    report.passes = has(Outcome::Win) && (level == 1 || has(Outcome::Loss));
    return report;
}

int runLevelCheck(const LevelCheckOptions& options, std::ostream& out) {
    registerAllComponents();
    std::vector<int> levels = options.levels;
    const std::optional<std::filesystem::path>& pictures = options.pictures;
    if (pictures) std::filesystem::create_directories(*pictures);
    if (levels.empty())
        for (int n = 1; n <= shippedLevelCount(); ++n) levels.push_back(n);

    // Pictures are drawn off-screen; the context lives as long as the check.
    std::unique_ptr<GlWindow> window;
    if (pictures) window = std::make_unique<GlWindow>(WindowOptions{{540, 960}, true, false});
    // Remembered so that the caller's log setting is put back after the last level.
    const bool logWas = platform::log::enabled();
    platform::log::setEnabled(false);  // the game's own log lines would drown the report
    bool allPass = true;
    for (int level : levels) {
        const LevelReport report = checkLevel(level, pictures);
        // Counted before the problem branch below, so a level that could not be checked also makes
        // the exit status 1.
        allPass = allPass && report.passes;
        out << "level " << level << ": ";
        if (!report.problem.empty()) {
            out << "FAIL (" << report.problem << ")\n";
            continue;
        }
        out << (report.passes ? "pass" : "FAIL") << ", best " << report.bestPercent << "%\n";
        for (const OrderResult& r : report.orders) {
            std::string order;
            for (const auto& a : r.actions) order += (order.empty() ? "" : " > ") + a;
            char line[256];
            std::snprintf(line, sizeof line, "  %-44s %-4s %6.2f s %4d%%\n", order.c_str(), outcomeName(r.outcome),
                          r.outcome == Outcome::None ? 0.0 : r.secondsToOutcome, r.percent);
            out << line;
        }
    }
    platform::log::setEnabled(logWas);
    return allPass ? 0 : 1;
}

}  // namespace app
