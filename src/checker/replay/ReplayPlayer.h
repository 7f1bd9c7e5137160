#pragma once

#include <functional>
#include <memory>

#include "checker/LevelChecker.h"
#include "checker/replay/Replay.h"
#include "platform/store/MemoryStore.h"

#include "engine/render/RenderDevice.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct ReplayOutcome {
    Outcome outcome = Outcome::None;
    int percent = 0;
    int wrongDrops = 0;
    double secondsToOutcome = 0.0;  // game time from the set-up to the outcome
    double seconds = 0.0;           // game time the replay covers
};

// Plays a replay on a fresh engine of its own, headless or drawing through `device`. After each
// frame `afterFrame` is told the game time since the set-up; returning false stops the replay.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay, std::unique_ptr<engine::RenderDevice> device = nullptr);
    ~ReplayPlayer();

    ReplayOutcome play(const std::function<bool(double seconds)>& afterFrame = {});
    engine::Engine& engine() { return *engine_; }

private:
    Replay replay_;
    platform::MemoryStore store_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
