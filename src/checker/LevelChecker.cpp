/*
 * Turns the played orders of each level into a verdict, a printed report and an exit status. The
 * check reads the set-ups of the shipped levels from one scene load, compares them pair by pair,
 * then lets checkLevels play the levels and hand over a report for each. That report gains the
 * likeness findings, is printed at once and is kept for the curve, the recordings and the drawings
 * that follow. One order result can stand for several orders, so the shares and totals weigh each
 * result by its orders count.
 */
#include "checker/LevelChecker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>

#include "checker/LevelLikeness.h"
#include "checker/LevelSheet.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "platform/desktop/GlWindow.h"
#include "session/GameSession.h"
#include "platform/log/Log.h"

namespace app {
namespace {

constexpr int kTutorialLevel = 1;  // the one level meant to be won by its only move
constexpr int kHardFrom = 10;      // from here on at most half of the orders may win
constexpr int kAllStars = 3;       // what the complete page gives for 100 %

void print(const LevelReport& report, std::ostream& out) {
    out << "level " << report.level << ": " << (report.passes ? "pass" : "FAIL");
    // A report without orders has no figures to show, so its line ends after the verdict and the
    // problems below give the reason.
    if (!report.orders.empty()) {
        char line[400];
        const OrderResult* fastest = report.fastestWin();
        std::snprintf(line, sizeof line,
                      ", %zu moves, %.0f%% of orders win, best %d%%, %d%% as the complete page opens (%d stars), "
                      "orders %d (%d win, %d lose), margin %s shifted, %s on other seeds, fastest win %.2f s, "
                      "%d drops before the first move, %d out of their vessel, closest level %d (%.0f%% alike)",
                      report.actionNames.size(), report.winShare() * 100.0, report.bestPercent, report.bestPagePercent(),
                      report.bestStars(), report.totalOrders(), report.ordersWith(Outcome::Win),
                      report.totalOrders() - report.ordersWith(Outcome::Win), report.margin().c_str(),
                      report.seedMargin().c_str(), fastest ? fastest->secondsToOutcome : 0.0,
                      report.countedBeforeFirstAction, report.escapedBeforeFirstAction, report.closestLevel,
                      report.closestLikeness * 100.0);
        out << line;
    }
    out << '\n';
    if (report.stuckOrders() + report.undecidedOrders() > 0)
        out << "  stuck: " << report.stuckOrders() << " orders lost with the liquid at rest and no move left, "
            << report.undecidedOrders() << " at rest with a pin the player can still move\n";
    if (!report.scanned.empty())
        out << "  first-move scan: " << report.scanHangs.size() << " hangs / " << report.scanned.size() << " runs\n";
    for (const std::string& problem : report.problems) out << "  ! " << problem << '\n';
    for (const OrderResult& r : report.orders) {
        char line[320];
        std::string margin;
        if (r.outcome == Outcome::Win)
            margin = "page " + std::to_string(r.pagePercent) + "% (" + std::to_string(r.pageStars) + " stars)";
        // An order of a single move has no gap between moves, so nothing is said about one.
        if (r.outcome == Outcome::Win && r.actions.size() > 1) {
            char gap[64];
            // A negative gap stands for no winning gap found, which is printed as needing the
            // liquid at rest.
            if (r.shortestWinningGap >= 0.0) std::snprintf(gap, sizeof gap, ", wins with %.1f s between moves", r.shortestWinningGap);
            else std::snprintf(gap, sizeof gap, ", needs the liquid at rest between moves");
            margin += gap;
        }
        if (r.marginRuns > 0)
            margin += ", margin " + std::to_string(r.marginWins) + "/" + std::to_string(r.marginRuns) +
                      " shifted, " + std::to_string(r.seedWins) + "/" + std::to_string(r.seedRuns) +
                      " seeds, page up to " + std::to_string(r.marginPagePercent) + "%";
        // An order without an outcome is shown as stuck with 0.00 s, since it has no time of
        // outcome. The number after the x is how many orders this line stands for.
        std::snprintf(line, sizeof line, "  %-52s x%-2d %-4s %6.2f s %4d%%  %s\n", report.orderText(r).c_str(), r.orders,
                      r.stuckLoss || r.outcome == Outcome::None ? "stuck" : outcomeName(r.outcome), r.outcome == Outcome::None ? 0.0 : r.secondsToOutcome, r.percent,
                      margin.c_str());
        out << line;
    }
}

// One line per level of the difficulty curve: the share of orders that win, as a bar, and the moves.
void printCurve(const std::vector<LevelReport>& reports, std::ostream& out) {
    out << "curve (share of orders that win, moves):\n";
    for (const LevelReport& report : reports) {
        char line[160];
        // Half a character is added before the cut to a whole number, so the bar is rounded: a
        // share of 1 gives 50 marks, and 0.25 gives 12.5 + 0.5, so 13.
        const int width = static_cast<int>(report.winShare() * 50.0 + 0.5);
        std::snprintf(line, sizeof line, "  %2d %3.0f%% %zu moves |%s\n", report.level, report.winShare() * 100.0,
                      report.actionNames.size(), std::string(static_cast<size_t>(width), '#').c_str());
        out << line;
    }
}

// Every shipped level's set-up, read from one load of the game scene, which holds them all.
std::vector<LevelSetUp> shippedSetUps() {
    std::vector<LevelSetUp> setUps;
    LevelRun loaded(1, LevelRun::Loaded{});
    // With no game the list stays empty. The table then has no rows, and a level check goes on
    // without comparing likeness.
    if (!loaded.game()) return setUps;
    // An empty entry in the list still gets an empty set-up, because the index is the level number
    // less one, and leaving one out would shift every later level.
    for (const auto& info : loaded.game()->LevelsList)
        setUps.push_back(info ? levelSetUp(info->gameObject()) : LevelSetUp{});
    return setUps;
}

std::vector<std::vector<double>> likenessTable(const std::vector<LevelSetUp>& setUps) {
    std::vector<std::vector<double>> table(setUps.size(), std::vector<double>(setUps.size(), 1.0));
    // Only the pairs above the diagonal are worked out and then mirrored, so 30 levels take 435
    // comparisons instead of 900. The diagonal keeps the 1.0 it was filled with.
    for (size_t i = 0; i < setUps.size(); ++i)
        for (size_t j = i + 1; j < setUps.size(); ++j) table[i][j] = table[j][i] = likeness(setUps[i], setUps[j]);
    return table;
}

}  // namespace

// `row` is the likeness table's row for the report's own level, one entry per shipped level. It
// can fail a report but never makes a failed one pass.
void judgeLikeness(LevelReport& report, const std::vector<double>& row) {
    for (size_t other = 0; other < row.size(); ++other) {
        const int level = static_cast<int>(other) + 1;
        // The level's own entry is 1.0 and would make it its own closest level.
        if (level == report.level) continue;
        // Level 0 means none chosen yet, so the first other level is taken even when nothing is
        // alike. On a tie the lower level number stays.
        if (row[other] > report.closestLikeness || report.closestLevel == 0) {
            report.closestLevel = level;
            report.closestLikeness = row[other];
        }
        if (row[other] >= kTooAlike)
            report.problems.push_back("too like level " + std::to_string(level) + ": " +
                                      std::to_string(static_cast<int>(row[other] * 100.0 + 0.5)) +
                                      "% of their pieces are the same");
    }
    if (!report.problems.empty()) report.passes = false;
}

int runLikenessTable(std::ostream& out) {
    // Scene files need their component types registered before the load in shippedSetUps.
    registerAllComponents();
    const bool logWas = platform::log::enabled();
    platform::log::setEnabled(false);
    const std::vector<LevelSetUp> setUps = shippedSetUps();
    platform::log::setEnabled(logWas);
    const auto table = likenessTable(setUps);
    out << "likeness in per cent (pieces of both set-ups with the same piece in the other)\n    ";
    // Each heading is four characters wide like the cells below it: three blanks before a
    // one-digit level, two before a two-digit one.
    for (size_t j = 0; j < table.size(); ++j) out << (j + 1 < 10 ? "   " : "  ") << j + 1;
    out << '\n';
    // Lies below a likeness of 0, so the first pair is taken in either case. With fewer than two
    // levels it stays negative and no closest pair is printed.
    double closest = -1.0;
    size_t first = 0, second = 0;
    int tooAlike = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%3zu ", i + 1);
        out << cell;
        for (size_t j = 0; j < table.size(); ++j) {
            if (i == j) {
                out << "   -";
            } else {
                std::snprintf(cell, sizeof cell, "%4.0f", table[i][j] * 100.0);
                out << cell;
            }
            // The table is symmetric, so looking only right of the diagonal meets each pair once,
            // here and in the count below.
            if (j > i && table[i][j] > closest) {
                closest = table[i][j];
                first = i;
                second = j;
            }
            if (j > i && table[i][j] >= kTooAlike) ++tooAlike;
        }
        out << '\n';
    }
    if (closest >= 0.0) {
        char line[160];
        std::snprintf(line, sizeof line, "closest pair: levels %zu and %zu, %.0f%% alike; %d pairs at or over %.0f%%\n",
                      first + 1, second + 1, closest * 100.0, tooAlike, kTooAlike * 100.0);
        out << line;
    }
    out << "mechanics:\n";
    for (size_t i = 0; i < setUps.size(); ++i) {
        std::string names;
        for (const std::string& name : mechanics(setUps[i])) names += (names.empty() ? "" : ", ") + name;
        out << "  " << i + 1 << ": " << names << '\n';
    }
    // The status is 1 as soon as one pair reaches the limit, so a script can use the table as a
    // check too.
    return tooAlike == 0 ? 0 : 1;
}

// Adds up orders, not results: two winning results that stand for 6 orders and 1 order give 7.
int LevelReport::ordersWith(Outcome o) const {
    int count = 0;
    for (const OrderResult& r : orders)
        if (r.outcome == o) count += r.orders;
    return count;
}

int LevelReport::stuckOrders() const {
    int count = 0;
    for (const OrderResult& r : orders)
        if (r.stuckLoss) count += r.orders;
    return count;
}

int LevelReport::undecidedOrders() const { return ordersWith(Outcome::None); }

int LevelReport::totalOrders() const {
    int count = 0;
    for (const OrderResult& r : orders) count += r.orders;
    return count;
}

// Gives the winning order with the smallest share of won shifted runs, or "-" when no winning
// order had such runs.
std::string LevelReport::margin() const {
    const OrderResult* worst = nullptr;
    for (const OrderResult& r : orders) {
        if (r.outcome != Outcome::Win || r.marginRuns == 0) continue;
        // Compares the fractions by cross-multiplying, without rounding: 5/8 against a worst of
        // 3/4 gives 5 * 4 = 20 < 3 * 8 = 24, so 5/8 becomes the worst. Runs of 0 are skipped
        // above, as they would make both products 0.
        if (!worst || r.marginWins * worst->marginRuns < worst->marginWins * r.marginRuns) worst = &r;
    }
    return worst ? std::to_string(worst->marginWins) + "/" + std::to_string(worst->marginRuns) : "-";
}

// Picks the worst in the same way as margin(), but from the runs on other seeds, so the two may
// come from different orders.
std::string LevelReport::seedMargin() const {
    const OrderResult* worst = nullptr;
    for (const OrderResult& r : orders) {
        if (r.outcome != Outcome::Win || r.seedRuns == 0) continue;
        if (!worst || r.seedWins * worst->seedRuns < worst->seedWins * r.seedRuns) worst = &r;
    }
    return worst ? std::to_string(worst->seedWins) + "/" + std::to_string(worst->seedRuns) : "-";
}

// Without orders the share is 0, which also avoids dividing by zero.
double LevelReport::winShare() const {
    const int total = totalOrders();
    return total > 0 ? static_cast<double>(ordersWith(Outcome::Win)) / total : 0.0;
}

// Null when no order wins. The pointer leads into `orders`, so it holds only until that list
// changes or the report goes away.
const OrderResult* LevelReport::fastestWin() const {
    const OrderResult* fastest = nullptr;
    for (const OrderResult& r : orders)
        if (r.outcome == Outcome::Win && (!fastest || r.secondsToOutcome < fastest->secondsToOutcome)) fastest = &r;
    return fastest;
}

// Takes the best of the plain run and the shifted runs of every winning order, so one good shifted
// run is enough to reach a star count.
int LevelReport::bestStars() const {
    int stars = 0;
    for (const OrderResult& r : orders)
        if (r.outcome == Outcome::Win) stars = std::max({stars, r.pageStars, r.marginPageStars});
    return stars;
}

int LevelReport::bestPagePercent() const {
    int percent = 0;
    for (const OrderResult& r : orders)
        if (r.outcome == Outcome::Win) percent = std::max({percent, r.pagePercent, r.marginPagePercent});
    return percent;
}

// Joins the action names in the order played: actions 1, 0 with names A, B give "B > A". An index
// without a name throws from at().
std::string LevelReport::orderText(const OrderResult& r) const {
    std::string text;
    for (int a : r.actions) text += (text.empty() ? "" : " > ") + actionNames.at(static_cast<size_t>(a));
    return text;
}

void judge(LevelReport& report, const CheckOptions& options) {
    auto& problems = report.problems;
    // Problems already in the report end the judging here. It fails with those alone, and the
    // figures are not looked at.
    if (!problems.empty() || report.orders.empty()) {
        if (problems.empty()) problems.push_back("no order was played");
        report.passes = false;
        return;
    }
    if (report.countedBeforeFirstAction > 0)
        problems.push_back("counts " + std::to_string(report.countedBeforeFirstAction) +
                           " drops before the first action");
    if (report.escapedBeforeFirstAction > 0)
        problems.push_back(std::to_string(report.escapedBeforeFirstAction) +
                           " drops are out of their vessel before the first action");
    const int wins = report.ordersWith(Outcome::Win);
    if (wins == 0) problems.push_back("no order wins");
    const bool lossMeant = report.level != kTutorialLevel;
    // The tutorial level is left out, since its only move is meant to win and so no order can
    // lose.
    if (lossMeant && wins == report.totalOrders()) problems.push_back("no order loses");
    // With a single action a win by the first move is the only win there is, so the rule starts at
    // two actions.
    if (lossMeant && report.actionNames.size() > 1)
        for (const OrderResult& r : report.orders)
            if (r.outcome == Outcome::Win && r.actions.size() == 1)
                problems.push_back("won by its first move alone: " + report.orderText(r));
    // Doubling the wins keeps this in whole numbers and lets exactly half pass: 12 of 24 is fine,
    // 13 of 24 is not.
    if (report.level >= kHardFrom && wins * 2 > report.totalOrders())
        problems.push_back("more than half of the orders win (" + std::to_string(wins) + " of " +
                           std::to_string(report.totalOrders()) + ")");
    // Without a win this would only repeat the problem above, so it is asked only when some order
    // wins.
    if (wins > 0 && report.bestStars() < kAllStars)
        problems.push_back("three stars out of reach: no run of a winning order has 100% when the complete page "
                           "opens (best " + std::to_string(report.bestPagePercent()) + "%)");
    // The number of won runs is compared, not their share, so marginWinsNeeded must not exceed the
    // shifted runs an order gets. The seed rule below works the same way.
    for (const OrderResult& r : report.orders)
        if (r.outcome == Outcome::Win && r.marginWins < options.marginWinsNeeded)
            problems.push_back("no margin: " + report.orderText(r) + " wins " + std::to_string(r.marginWins) + " of " +
                               std::to_string(r.marginRuns) + " shifted runs, needs " +
                               std::to_string(options.marginWinsNeeded));
    for (const OrderResult& r : report.orders)
        if (r.outcome == Outcome::Win && r.seedWins < options.seedWinsNeeded)
            problems.push_back("hangs on the seed: " + report.orderText(r) + " wins on " + std::to_string(r.seedWins) +
                               " of " + std::to_string(r.seedRuns) + " other seeds, needs " +
                               std::to_string(options.seedWinsNeeded));
    // Each hang becomes a problem of its own with action, time and seed, which is what it takes to
    // play that moment again.
    for (const FirstMoveScan::Moment& m : report.scanHangs) {
        char line[160];
        std::snprintf(line, sizeof line, "the liquid hangs when the first move (%s) comes at %.2f s (seed %llu)",
                      report.actionNames.at(static_cast<size_t>(m.action)).c_str(), m.at,
                      static_cast<unsigned long long>(m.seed));
        problems.push_back(line);
    }
    // One problem of whatever kind fails the level; there are no mere warnings.
    report.passes = problems.empty();
}

// Returns 0 when every level passes and 1 otherwise, likeness included.
int runLevelCheck(const LevelCheckOptions& command, std::ostream& out) {
    registerAllComponents();
    std::vector<int> levels = command.levels;
    const std::optional<std::filesystem::path>& pictures = command.pictures;
    if (pictures) std::filesystem::create_directories(*pictures);
    CheckOptions options;
    // hardware_concurrency may return 0 when the number is unknown, and at least one job is
    // needed.
    options.jobs = command.jobs > 0 ? command.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // An empty list of levels asks for all the shipped ones.
    if (levels.empty())
        for (int n = 1; n <= shippedLevelCount(); ++n) levels.push_back(n);

    const bool logWas = platform::log::enabled();
    platform::log::setEnabled(false);  // the game's own log lines would drown the report
    // Read before any game is forked, and let go of again, so each fork starts clean.
    const std::vector<LevelSetUp> setUps = shippedSetUps();
    const auto alike = likenessTable(setUps);
    const auto wallStart = std::chrono::steady_clock::now();
    bool allPass = true;
    double gameSeconds = 0.0;
    int orders = 0, marginRuns = 0, scanRuns = 0, scanHangs = 0, stuck = 0, undecided = 0;
    std::vector<LevelReport> reports;
    std::vector<LevelReport> curve;
    checkLevels(levels, options, [&](const LevelReport& checked) {
        // A copy, because the report arrives as const and the likeness findings are still to be
        // added to it.
        LevelReport report = checked;
        // A level number without a row in the table, or an empty table, skips the comparison.
        // Otherwise level 1 uses row 0.
        if (report.level >= 1 && static_cast<size_t>(report.level) <= alike.size()) {
            const size_t index = static_cast<size_t>(report.level - 1);
            judgeLikeness(report, alike[index]);
            report.mechanics = mechanics(setUps[index]);
        }
        // Taken after judgeLikeness, so that a level failing only for its likeness also fails the
        // whole check.
        allPass = allPass && report.passes;
        gameSeconds += report.gameSeconds;
        orders += static_cast<int>(report.orders.size());
        marginRuns += report.marginRunCount;
        scanRuns += static_cast<int>(report.scanned.size());
        stuck += report.stuckOrders();
        undecided += report.undecidedOrders();
        scanHangs += static_cast<int>(report.scanHangs.size());
        print(report, out);
        // Shows each level's result at once instead of holding it back until the long run is over.
        out.flush();
        curve.push_back(report);
        if (pictures || command.replays || command.sheet) reports.push_back(report);
    });
    printCurve(curve, out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char line[200];
    std::snprintf(line, sizeof line,
                  "%zu levels, %d ways played, %d margin runs, %d jobs: game time %.1f s, wall time %.1f s, "
                  "%.1f x real time\n",
                  levels.size(), orders, marginRuns, options.jobs, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
    out << line;
    out << "first-move scan: " << scanHangs << " hangs / " << scanRuns << " runs; stuck orders: " << stuck + undecided
        << " (" << stuck << " lost by the game, " << undecided << " at rest with a pin the player can still move)\n";
    if (command.replays) {
        std::filesystem::create_directories(*command.replays);
        for (const LevelReport& report : reports) recordOrders(report, *command.replays);
    }
    if (pictures || command.sheet) {
        // Drawn here, after every fork is done: a GL context does not survive a fork.
        platform::GlWindow window(platform::WindowOptions{{540, 960}, true, false});
        if (pictures)
            for (const LevelReport& report : reports) drawOrders(report, *pictures);
        if (command.sheet) drawSheet(reports, *command.sheet);
    }
    platform::log::setEnabled(logWas);
    return allPass ? 0 : 1;
}

}  // namespace app
