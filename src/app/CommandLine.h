#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSize {
    int width = 540;
    int height = 960;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

struct Screenshot {
    std::filesystem::path file;
    double atSeconds = 0.0;  // game time of the frame to write
};

struct CommandLine {
    bool headless = false;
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
    bool vsync = true;
    bool stats = false;
    bool help = false;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
