#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/PlayOptions.h"

namespace CLI {
class App;
}

namespace app {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds the game's flags to a parser. The values are checked and land in the returned object's
// `finish()` once the parser has run, so that flags that go together are judged as a whole.
class GameOptions {
public:
    explicit GameOptions(CLI::App& cli);
    // Checks what was given and returns it; throws UsageError with a reason.
    CommandLine finish() const;
    // The assets folder given, if any: it holds for the subcommands too.
    std::optional<std::filesystem::path> assetsDir() const;

private:
    bool headless_ = false;
    bool sample_ = false;
    std::optional<std::string> clockShift_;
    bool realTime_ = false;
    std::optional<std::string> frames_, seconds_, window_, screenshot_, at_;
    std::optional<std::string> dataDir_, settingsFile_, assetsDir_, scene_, seed_;
    std::vector<std::string> settings_;
    bool noVsync_ = false;
    bool stats_ = false;
    bool recordReplays_ = false;
};

// Parses a plain play of the game (no subcommand), for tests and tools.
CommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace app
