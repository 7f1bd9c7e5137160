#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checker/replay/Replay.h"

namespace engine {
class Engine;
}
class GameManager;

namespace app {

// Writes a replay of every level played on an engine: from the frame in which the level was set
// up until the next scene replaces it, or a few seconds past its outcome, into `folder`. Its cost
// per frame is a copy of the (almost always empty) input queue.
class ReplayRecorder {
public:
    ReplayRecorder(engine::Engine& engine, std::filesystem::path folder);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Ends the level being recorded now and writes it (the recorder's end does so too), under
    // `name` when given, else under the level's number, the date and a count.
    void finish(const std::string& name = {});
    const std::vector<std::filesystem::path>& written() const { return written_; }

private:
    void beforeFrame(float delta);
    void start();

    engine::Engine& engine_;
    std::filesystem::path folder_;
    // What the previous frame started with: the set-up is seen only in the frame after it.
    float lastDelta_ = 0.0f;
    float lastBacklog_ = 0.0f;
    std::uint64_t lastRandom_ = 0;
    engine::InputState lastInput_;
    std::vector<engine::InputEvent> heard_;  // pushed since the last frame began
    std::optional<Replay> current_;
    const GameManager* recordedFor_ = nullptr;
    int framesPastOutcome_ = -1;
    std::vector<std::filesystem::path> written_;
};

}  // namespace app
