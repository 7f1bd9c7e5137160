#include "checker/LevelChecker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>

#include "session/GameSession.h"
#include "platform/desktop/GlWindow.h"
#include "platform/log/Log.h"

namespace app {
namespace {

constexpr int kTutorialLevel = 1;  // the one level meant to be won by its only move
constexpr int kHardFrom = 10;      // from here on at most half of the orders may win
constexpr int kAllStars = 3;       // what the complete page gives for 100 %

void print(const LevelReport& report, std::ostream& out) {
    out << "level " << report.level << ": " << (report.passes ? "pass" : "FAIL");
    if (!report.orders.empty()) {
        char line[320];
        const OrderResult* fastest = report.fastestWin();
        std::snprintf(line, sizeof line,
                      ", best %d%%, %d%% as the complete page opens (%d stars), orders %d (%d win, %d lose), "
                      "margin %s, fastest win %.2f s, %d drops before the first move, %d out of their vessel",
                      report.bestPercent, report.bestPagePercent(), report.bestStars(), report.totalOrders(), report.ordersWith(Outcome::Win),
                      report.totalOrders() - report.ordersWith(Outcome::Win), report.margin().c_str(),
                      fastest ? fastest->secondsToOutcome : 0.0, report.countedBeforeFirstAction,
                      report.escapedBeforeFirstAction);
        out << line;
    }
    out << '\n';
    for (const std::string& problem : report.problems) out << "  ! " << problem << '\n';
    for (const OrderResult& r : report.orders) {
        char line[320];
        std::string margin;
        if (r.outcome == Outcome::Win)
            margin = "page " + std::to_string(r.pagePercent) + "% (" + std::to_string(r.pageStars) + " stars)";
        if (r.marginRuns > 0)
            margin += ", margin " + std::to_string(r.marginWins) + "/" + std::to_string(r.marginRuns) +
                      ", shifted page up to " + std::to_string(r.marginPagePercent) + "%";
        std::snprintf(line, sizeof line, "  %-52s x%-2d %-4s %6.2f s %4d%%  %s\n", report.orderText(r).c_str(), r.orders,
                      outcomeName(r.outcome), r.outcome == Outcome::None ? 0.0 : r.secondsToOutcome, r.percent,
                      margin.c_str());
        out << line;
    }
}

}  // namespace

int LevelReport::ordersWith(Outcome o) const {
    int count = 0;
    for (const OrderResult& r : orders)
        if (r.outcome == o) count += r.orders;
    return count;
}

int LevelReport::totalOrders() const {
    int count = 0;
    for (const OrderResult& r : orders) count += r.orders;
    return count;
}

std::string LevelReport::margin() const {
    const OrderResult* worst = nullptr;
    for (const OrderResult& r : orders) {
        if (r.outcome != Outcome::Win || r.marginRuns == 0) continue;
        if (!worst || r.marginWins * worst->marginRuns < worst->marginWins * r.marginRuns) worst = &r;
    }
    return worst ? std::to_string(worst->marginWins) + "/" + std::to_string(worst->marginRuns) : "-";
}

const OrderResult* LevelReport::fastestWin() const {
    const OrderResult* fastest = nullptr;
    for (const OrderResult& r : orders)
        if (r.outcome == Outcome::Win && (!fastest || r.secondsToOutcome < fastest->secondsToOutcome)) fastest = &r;
    return fastest;
}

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

std::string LevelReport::orderText(const OrderResult& r) const {
    std::string text;
    for (int a : r.actions) text += (text.empty() ? "" : " > ") + actionNames.at(static_cast<size_t>(a));
    return text;
}

void judge(LevelReport& report, const CheckOptions& options) {
    auto& problems = report.problems;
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
    if (lossMeant && wins == report.totalOrders()) problems.push_back("no order loses");
    if (lossMeant && report.actionNames.size() > 1)
        for (const OrderResult& r : report.orders)
            if (r.outcome == Outcome::Win && r.actions.size() == 1)
                problems.push_back("won by its first move alone: " + report.orderText(r));
    if (report.level >= kHardFrom && wins * 2 > report.totalOrders())
        problems.push_back("more than half of the orders win (" + std::to_string(wins) + " of " +
                           std::to_string(report.totalOrders()) + ")");
    if (wins > 0 && report.bestStars() < kAllStars)
        problems.push_back("three stars out of reach: no run of a winning order has 100% when the complete page "
                           "opens (best " + std::to_string(report.bestPagePercent()) + "%)");
    for (const OrderResult& r : report.orders)
        if (r.outcome == Outcome::Win && r.marginWins < options.marginWinsNeeded)
            problems.push_back("no margin: " + report.orderText(r) + " wins " + std::to_string(r.marginWins) + " of " +
                               std::to_string(r.marginRuns) + " shifted runs, needs " +
                               std::to_string(options.marginWinsNeeded));
    report.passes = problems.empty();
}

int runLevelCheck(const LevelCheckOptions& command, std::ostream& out) {
    registerAllComponents();
    std::vector<int> levels = command.levels;
    const std::optional<std::filesystem::path>& pictures = command.pictures;
    if (pictures) std::filesystem::create_directories(*pictures);
    CheckOptions options;
    options.jobs = command.jobs > 0 ? command.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (levels.empty())
        for (int n = 1; n <= shippedLevelCount(); ++n) levels.push_back(n);

    const bool logWas = platform::log::enabled();
    platform::log::setEnabled(false);  // the game's own log lines would drown the report
    const auto wallStart = std::chrono::steady_clock::now();
    bool allPass = true;
    double gameSeconds = 0.0;
    int orders = 0, marginRuns = 0;
    std::vector<LevelReport> reports;
    checkLevels(levels, options, [&](const LevelReport& report) {
        allPass = allPass && report.passes;
        gameSeconds += report.gameSeconds;
        orders += static_cast<int>(report.orders.size());
        marginRuns += report.marginRunCount;
        print(report, out);
        out.flush();
        if (pictures || command.replays) reports.push_back(report);
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char line[200];
    std::snprintf(line, sizeof line,
                  "%zu levels, %d ways played, %d margin runs, %d jobs: game time %.1f s, wall time %.1f s, "
                  "%.1f x real time\n",
                  levels.size(), orders, marginRuns, options.jobs, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
    out << line;
    if (command.replays) {
        std::filesystem::create_directories(*command.replays);
        for (const LevelReport& report : reports) recordOrders(report, *command.replays);
    }
    if (pictures) {
        // Drawn here, after every fork is done: a GL context does not survive a fork.
        platform::GlWindow window(platform::WindowOptions{{540, 960}, true, false});
        for (const LevelReport& report : reports) drawOrders(report, *pictures);
    }
    platform::log::setEnabled(logWas);
    return allPass ? 0 : 1;
}

}  // namespace app
