#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "platform/store/MemoryStore.h"

class CheckerAction;
class GameManager;

namespace engine {
class Engine;
class GameObject;
class Renderer;
class Texture;
}  // namespace engine

namespace app {

enum class Outcome { None, Win, Loss };

// One fresh run of the game scene on one level, on a store of its own, played through the same
// input a player gives.
class LevelRun {
public:
    // With `drawing`, frames are drawn (into the current GL context) so pictures can be taken.
    // `seed` seeds the run's random source, which scatters the drops as they are made.
    // `prepare` sees the engine before the level is set up (a replay recorder attaches there).
    LevelRun(int level, bool drawing, uint64_t seed = engine::Random::kDefaultSeed,
             const std::function<void(engine::Engine&)>& prepare = {});
    // Only loads the level's scene, headless, and stops before its first frame, so that runs on
    // several seeds can each be forked from one load; start() seeds the run and plays that frame.
    struct Loaded {};
    LevelRun(int level, Loaded);
    void start(uint64_t seed);
    ~LevelRun();

    GameManager* game() const;
    std::vector<CheckerAction*> actions() const;
    Outcome outcome() const;
    // Lost with the liquid at rest and no move left, rather than by wrong drops.
    bool lostStuck() const;
    double time() const;
    // Game time at which the outcome was decided, 0 while it is not.
    double outcomeTime() const { return outcomeTime_; }
    // Drops counted by the collectors so far, right and wrong.
    int countedDrops() const;
    // Drops of the start batches no longer where their batch was laid (app/EscapedDrops.h).
    int escapedDrops() const;

    // Runs frames until the liquid rests, the outcome is decided (unless told to go on) or the
    // limit passes.
    void settle(double minimum = 0.0, bool pastOutcome = false);
    // The complete page after a win: the stars it gave and the per cent they were given for.
    struct CompletePage {
        int stars = 0;
        int percent = 0;
    };
    // After a win, runs frames until the complete page has given its stars, a few seconds after
    // the outcome; nothing when the level was not won or the page did not open in time.
    std::optional<CompletePage> runToCompletePage();
    // Runs frames until game time `moment` or until the outcome is decided.
    void runUntil(double moment);
    // Plays the action through the input: a tap or a drag on the play camera's screen.
    void perform(const CheckerAction& action);
    // Draws one more frame and writes it as a PNG (only for a drawing run).
    void picture(const std::filesystem::path& file);
    // Draws one more frame and hands it over (nothing for a run that does not draw).
    std::shared_ptr<engine::Texture> frame();

private:
    void load(int level, bool drawing, uint64_t seed, const std::function<void(engine::Engine&)>& prepare);
    void step();
    bool liquidIsResting();

    platform::MemoryStore store_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Renderer* renderer_ = nullptr;
    double outcomeTime_ = 0.0;
    // The containers of the level's pipe streams, looked up at the first resting test.
    std::vector<const engine::GameObject*> streams_;
    bool streamsFound_ = false;
};

const char* outcomeName(Outcome o);

}  // namespace app
