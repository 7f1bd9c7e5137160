#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Outcome { None, Win, Loss };

struct OrderResult {
    std::vector<std::string> actions;  // the action names in the order they were played
    Outcome outcome = Outcome::None;
    double secondsToOutcome = 0.0;     // game time from the level's start to the outcome
    int percent = 0;                   // collected per cent when the run ended
};

struct LevelReport {
    int level = 0;
    std::vector<OrderResult> orders;
    int bestPercent = 0;
    bool passes = false;  // some order wins and, but on the tutorial, some order loses
    std::string problem;  // why the level could not be checked, if it could not
};

// Plays a level headless through the real game scene in every order of its checker actions.
// With a pictures folder, a PNG is written after each action (an OpenGL context must be current).
LevelReport checkLevel(int level, const std::optional<std::filesystem::path>& pictures = {});

struct LevelCheckOptions {
    std::vector<int> levels;  // empty: every shipped level
    // Where to draw the level after each action of every order, if anywhere.
    std::optional<std::filesystem::path> pictures;
};

// Checks the given levels, prints a report and returns the exit status: 0 when every level passes.
int runLevelCheck(const LevelCheckOptions& options, std::ostream& out);

}  // namespace app
