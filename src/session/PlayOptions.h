#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace app {

struct WindowSize {
    int width = 540;
    int height = 960;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct Screenshot {
    std::filesystem::path file;
    double atSeconds = 0.0;  // game time of the frame to write
};

// The flags of a play of the game, in a window or headless. Subcommands that run the game (a
// replay, say) take the same flags.
struct CommandLine {
    bool headless = false;
    // Headless game time kept level with wall time, as on a device.
    bool realTime = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> assetsDir;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    WindowSize window;
    std::optional<Screenshot> screenshot;
    // Plays this scene file (relative to the assets folder) instead of the game's build list.
    std::optional<std::filesystem::path> scene;
    // Plays the framework's sample flow (its own menu, level list, upgrades and level).
    bool sample = false;
    // Hours the game takes the device clock to be ahead (negative: behind).
    std::optional<double> clockShiftHours;
    bool vsync = true;
    bool stats = false;
    // The run's random seed: the same seed and the same input play the same game.
    uint64_t seed = engine::Random::kDefaultSeed;
    // Writes a replay of every level played into <data-dir>/replays.
    bool recordReplays = false;
};

}  // namespace app
