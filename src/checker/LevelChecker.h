#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checker/FirstMoveScan.h"
#include "checker/LevelRun.h"
#include "checker/WinningGap.h"

namespace app {

// One way a level plays out: the actions taken until the outcome was decided (or all were taken).
struct OrderResult {
    std::vector<int> actions;       // indices into LevelReport::actionNames, in the order played
    std::vector<double> moments;    // game time at which each action began
    Outcome outcome = Outcome::None;
    double secondsToOutcome = 0.0;  // game time from the level's start to the outcome
    int percent = 0;                // collected per cent once the liquid came to rest
    // For a win: the stars the complete page gave (0 when it did not open) and the per cent they
    // were given for, in this run and at best over its shifted runs.
    int pageStars = 0;
    int pagePercent = 0;
    int marginPageStars = 0;
    int marginPagePercent = 0;
    int orders = 1;                 // how many orders of all the actions play out this way
    int marginWins = 0;             // of the shifted runs of a winning order, how many won
    int marginRuns = 0;
    int seedWins = 0;               // of its runs on other seeds at the very same moments, how many won
    int seedRuns = 0;
    // For a winning order of several moves: the shortest gap between its moves that still won
    // (app/WinningGap.h), negative when none of the gaps tried did.
    double shortestWinningGap = -1.0;
    // Lost with every move made and the liquid at rest short of the win.
    bool stuckLoss = false;
};

struct LevelReport {
    int level = 0;
    std::vector<std::string> actionNames;
    std::vector<OrderResult> orders;  // every distinct way the level played out
    int bestPercent = 0;
    int countedBeforeFirstAction = 0;  // drops the collectors counted before anything was done
    int escapedBeforeFirstAction = 0;  // batch drops out of their vessel when the first action comes
    double gameSeconds = 0.0;          // game time played in every run of this level
    int marginRunCount = 0;            // shifted runs and runs on other seeds
    // The shipped level whose set-up is most like this one's, and how alike (0 to 1).
    int closestLevel = 0;
    double closestLikeness = 0.0;
    std::vector<std::string> mechanics;  // what the set-up shows, for the sheet
    // Every first move of the first-move scan (app/FirstMoveScan.h), and those that hung.
    std::vector<FirstMoveScan::Moment> scanned;
    std::vector<FirstMoveScan::Moment> scanHangs;
    std::vector<WinningGap::Tried> gapsTried;
    // Counted over every order of all the actions: lost as stuck, and never decided at all.
    int stuckOrders() const;
    int undecidedOrders() const;
    bool passes = false;
    std::vector<std::string> problems;  // why the level fails, or could not be checked

    int ordersWith(Outcome o) const;  // counted over every order of all the actions
    int totalOrders() const;
    // The smallest share of margin runs won by any winning order, as "wins/runs".
    std::string margin() const;
    // The same for the runs on other seeds.
    std::string seedMargin() const;
    // The share of all orders that win, from 0 to 1: the level's place on the difficulty curve.
    double winShare() const;
    const OrderResult* fastestWin() const;
    // The most stars any run of a winning order was given, and the highest per cent given them.
    int bestStars() const;
    int bestPagePercent() const;
    std::string orderText(const OrderResult& r) const;
};

struct CheckOptions {
    int jobs = 1;              // games run side by side
    int marginRuns = 5;        // shifted runs of each winning order
    int marginWinsNeeded = 4;  // of which this many must win
    double marginShift = 0.25; // each action's moment moves by up to this many seconds either way
    int seedRuns = 10;         // runs of each winning order on other seeds, at its own moments
    int seedWinsNeeded = 9;    // of which this many must win: a win that hangs on the seed is luck
};

// The rules a checked level must meet; fills `passes` and `problems`.
void judge(LevelReport& report, const CheckOptions& options);

// Checks the levels, each one's orders in forked processes (at most options.jobs games at once),
// and hands each report over in level order as soon as it is complete.
void checkLevels(const std::vector<int>& levels, const CheckOptions& options,
                 const std::function<void(const LevelReport&)>& done);

// Plays each order of a checked level again in this process and writes a picture at the start
// and after each action into `folder`, and one more once the liquid has come to rest (an OpenGL context must be current).
void drawOrders(const LevelReport& report, const std::filesystem::path& folder);
// Plays every order of a checked level again and writes a replay of each, named by its moves.
void recordOrders(const LevelReport& report, const std::filesystem::path& folder);

struct LevelCheckOptions {
    std::vector<int> levels;  // empty: every shipped level
    int jobs = 0;             // games run side by side; 0: one per core
    // Where to draw every order of each level, if anywhere.
    std::optional<std::filesystem::path> pictures;
    // Where to write a replay of every order of each level, if anywhere.
    std::optional<std::filesystem::path> replays;
    // Where to draw the contact sheet of the checked levels, if anywhere.
    std::optional<std::filesystem::path> sheet;
};

// Checks the given levels, prints a report and returns the exit status: 0 when every level passes.
int runLevelCheck(const LevelCheckOptions& options, std::ostream& out);

// Fails a level whose set-up is too like another's (`likeness` row: this level against every
// shipped level, 1-based, its own entry included) and notes the closest.
void judgeLikeness(LevelReport& report, const std::vector<double>& likenessRow);

// Prints how alike every two shipped levels' set-ups are, as a table in per cent, the closest
// pair and each level's mechanics; returns 0 when no pair is too alike.
int runLikenessTable(std::ostream& out);

}  // namespace app
