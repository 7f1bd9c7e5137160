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

struct CommandLine {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> assetsDir;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    bool help = false;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace app
