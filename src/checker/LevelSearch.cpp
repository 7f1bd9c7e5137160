// The forked search behind checkLevels: every order of a level's actions is played from one
// shared start, forking at each choice, so the moves common to several orders are played once.
// The processes speak to each other in lines of text.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "checker/ChildProcesses.h"
#include "checker/LevelChecker.h"
#include "checker/LevelRun.h"
#include "checker/replay/ReplayRecorder.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "engine/core/GameObject.h"

namespace app {
namespace {

constexpr double kFirstSettle = 1.0;   // the batch takes a moment to appear
constexpr double kActionSettle = 1.0;  // no player moves on sooner than this after a move
constexpr double kStuckWait = 4.0;     // longer than the game's pause before a stuck level is lost

using Write = std::function<void(const std::string&)>;

std::string leafLine(const OrderResult& r) {
    std::ostringstream line;
    line.precision(17);
    line << "leaf " << static_cast<int>(r.outcome) << ' ' << r.secondsToOutcome << ' ' << r.percent << ' '
         << r.pageStars << ' ' << r.pagePercent << ' ' << (r.stuckLoss ? 1 : 0) << ' ' << r.actions.size();
    for (size_t i = 0; i < r.actions.size(); ++i) line << ' ' << r.actions[i] << ' ' << r.moments[i];
    return line.str() + '\n';
}

std::string gameLine(double seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "game %.17g\n", seconds);
    return line;
}

int factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }

LevelReport parse(int level, const std::string& text) {
    LevelReport report;
    report.level = level;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "problem") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            report.problems.push_back(rest);
        } else if (kind == "action") {
            std::string name;
            std::getline(in >> std::ws, name);
            report.actionNames.push_back(name);
        } else if (kind == "pre") {
            in >> report.countedBeforeFirstAction >> report.escapedBeforeFirstAction;
        } else if (kind == "game") {
            double seconds = 0;
            in >> seconds;
            report.gameSeconds += seconds;
        } else if (kind == "leaf") {
            OrderResult r;
            int outcome = 0, stuck = 0;
            size_t count = 0;
            in >> outcome >> r.secondsToOutcome >> r.percent >> r.pageStars >> r.pagePercent >> stuck >> count;
            r.stuckLoss = stuck != 0;
            r.outcome = static_cast<Outcome>(outcome);
            r.actions.resize(count);
            r.moments.resize(count);
            for (size_t i = 0; i < count; ++i) in >> r.actions[i] >> r.moments[i];
            report.orders.push_back(std::move(r));
        } else if (kind == "scan") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            if (FirstMoveScan::Moment m; FirstMoveScan::parse(rest, m)) report.scanned.push_back(m);
        } else if (kind == "gap") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            if (WinningGap::Tried t; WinningGap::parse(rest, t)) report.gapsTried.push_back(t);
        } else if (kind == "margin" || kind == "seed") {
            size_t leaf = 0;
            int won = 0, stars = 0, percent = 0;
            in >> leaf >> won >> stars >> percent;
            if (leaf < report.orders.size()) {
                OrderResult& r = report.orders[leaf];
                if (kind == "margin") {
                    ++r.marginRuns;
                    r.marginWins += won;
                } else {
                    ++r.seedRuns;
                    r.seedWins += won;
                }
                if (std::pair(stars, percent) > std::pair(r.marginPageStars, r.marginPagePercent)) {
                    r.marginPageStars = stars;
                    r.marginPagePercent = percent;
                }
                ++report.marginRunCount;
            }
        }
    }
    report.scanHangs = FirstMoveScan::hangs(report.scanned);
    for (size_t leaf = 0; leaf < report.orders.size(); ++leaf)
        report.orders[leaf].shortestWinningGap = WinningGap::shortestWin(report.gapsTried, static_cast<int>(leaf));
    const int actions = static_cast<int>(report.actionNames.size());
    for (OrderResult& r : report.orders) {
        r.orders = factorial(actions - static_cast<int>(r.actions.size()));
        report.bestPercent = std::max(report.bestPercent, r.percent);
    }
    return report;
}

// Plays on from a run whose actions in `played` are done and whose liquid rests, one forked
// child per action not yet taken. Holds a job slot on entry and gives it back.
void explore(LevelRun& run, const std::vector<CheckerAction*>& actions, OrderResult played, double since,
             JobSlots& slots, const Write& write) {
    write(gameLine(run.time() - since));
    slots.release();
    std::vector<Child> children;
    for (int next = 0; next < static_cast<int>(actions.size()); ++next) {
        if (std::find(played.actions.begin(), played.actions.end(), next) != played.actions.end()) continue;
        children.push_back(forkChild([&, next](const Write& out) {
            slots.acquire();
            const double start = run.time();
            OrderResult order = played;
            order.actions.push_back(next);
            order.moments.push_back(start);
            run.perform(*actions[next]);
            run.settle(kActionSettle);
            if (run.outcome() == Outcome::None && order.actions.size() < actions.size()) {
                explore(run, actions, std::move(order), start, slots, out);
                return;
            }
            // The game ends a level left with no move a short pause after its liquid rests.
            if (run.outcome() == Outcome::None) run.runUntil(run.time() + kStuckWait);
            order.outcome = run.outcome();
            order.stuckLoss = run.lostStuck();
            if (const auto page = run.runToCompletePage()) {
                order.pageStars = page->stars;
                order.pagePercent = page->percent;
            }
            // The liquid still in the air after the outcome counts toward the best per cent.
            run.settle(0.0, true);
            order.secondsToOutcome = run.outcomeTime();
            order.percent = run.game()->Percentage;
            out(leafLine(order) + gameLine(run.time() - start));
            slots.release();
        }));
    }
    for (Child& child : children) write(collect(child));
}

void searchOrders(LevelRun& run, int level, JobSlots& slots, const Write& write) {
    slots.acquire();
    run.start(engine::Random::kDefaultSeed);
    const std::vector<CheckerAction*> actions = run.actions();
    if (!run.game() || !run.game()->scr_Levelinfo) {
        write("problem the game scene has no level " + std::to_string(level) + "\n");
    } else if (actions.empty()) {
        write("problem the level file lists no checker actions\n");
    } else {
        for (const CheckerAction* a : actions) write("action " + a->gameObject().name() + "\n");
        run.settle(kFirstSettle);
        // Every order's first action comes now, so this is the level as the player finds it.
        write("pre " + std::to_string(run.countedDrops()) + " " + std::to_string(run.escapedDrops()) + "\n");
        explore(run, actions, {}, 0.0, slots, write);
        return;
    }
    write(gameLine(run.time()));
    slots.release();
}

// One more run of a winning order, on a seed of its own (the drops are scattered differently as
// they are made), each action at its moment in the winning run, without waiting for the liquid:
// moved by up to the shift either way in a shifted run, to the frame in a run on another seed.
// Gives the run's "won stars percent", the stars being those of the complete page after a win.
std::string marginRun(LevelRun& game, int level, const OrderResult& order, int leaf, uint64_t seed, double maxShift,
                      JobSlots& slots, const Write& write) {
    std::mt19937 random(static_cast<unsigned>(level * 100003 + leaf * 101) +
                        static_cast<unsigned>(seed - engine::Random::kDefaultSeed));
    std::uniform_real_distribution<double> shift(-maxShift, maxShift);
    slots.acquire();
    game.start(seed);
    const std::vector<CheckerAction*> actions = game.actions();
    for (size_t i = 0; i < order.actions.size() && game.outcome() == Outcome::None; ++i) {
        game.runUntil(order.moments[i] + (maxShift > 0.0 ? shift(random) : 0.0));
        if (game.outcome() != Outcome::None) break;
        game.perform(*actions.at(static_cast<size_t>(order.actions[i])));
    }
    game.settle();
    const bool won = game.outcome() == Outcome::Win;
    const LevelRun::CompletePage page = game.runToCompletePage().value_or(LevelRun::CompletePage{});
    write(gameLine(game.time()));
    slots.release();
    return std::to_string(won ? 1 : 0) + " " + std::to_string(page.stars) + " " + std::to_string(page.percent);
}

// The seeds of a level's extra runs: the shifted runs take 1, 2, ... after the search's own, the
// runs on other seeds start well clear of them.
constexpr uint64_t kOtherSeedsFrom = 1000;

// Runs in a process of its own per level, holding no job slot but while it loads the level: the
// search, then the shifted runs of every winning order, each forked from that one load.
void checkOne(int level, const CheckOptions& options, JobSlots& slots, const Write& write) {
    slots.acquire();
    LevelRun loaded(level, LevelRun::Loaded{});
    slots.release();
    Child search = forkChild([&](const Write& out) { searchOrders(loaded, level, slots, out); });
    std::string text = collect(search);
    LevelReport report = parse(level, text);
    std::vector<Child> runs;
    for (int leaf = 0; leaf < static_cast<int>(report.orders.size()); ++leaf) {
        if (report.orders[leaf].outcome != Outcome::Win) continue;
        for (int run = 1; run <= options.marginRuns; ++run)
            runs.push_back(forkChild([&, leaf, run](const Write& out) {
                const std::string result = marginRun(loaded, level, report.orders[leaf], leaf,
                                                     engine::Random::kDefaultSeed + static_cast<uint64_t>(run),
                                                     options.marginShift, slots, out);
                out("margin " + std::to_string(leaf) + " " + result + "\n");
            }));
        for (int run = 1; run <= options.seedRuns; ++run)
            runs.push_back(forkChild([&, leaf, run](const Write& out) {
                const std::string result = marginRun(loaded, level, report.orders[leaf], leaf,
                                                     engine::Random::kDefaultSeed + kOtherSeedsFrom + static_cast<uint64_t>(run),
                                                     0.0, slots, out);
                out("seed " + std::to_string(leaf) + " " + result + "\n");
            }));
    }
    for (int leaf = 0; leaf < static_cast<int>(report.orders.size()); ++leaf) {
        const OrderResult& r = report.orders[leaf];
        if (r.outcome != Outcome::Win || r.actions.size() < 2) continue;
        runs.push_back(forkChild([&, leaf](const Write& out) {
            const OrderResult& order = report.orders[leaf];
            WinningGap::run(loaded, leaf, order.actions, order.moments[0], slots, out);
        }));
    }
    // The first move of each winning order, played all over the window in which piles come to rest.
    std::vector<int> firstMoves;
    for (const OrderResult& r : report.orders)
        if (r.outcome == Outcome::Win && !r.actions.empty() &&
            std::find(firstMoves.begin(), firstMoves.end(), r.actions[0]) == firstMoves.end())
            firstMoves.push_back(r.actions[0]);
    for (int action : firstMoves)
        for (int s = 0; s < FirstMoveScan::kSeeds; ++s)
            runs.push_back(forkChild([&, action, s](const Write& out) {
                FirstMoveScan::run(loaded, action, engine::Random::kDefaultSeed + static_cast<uint64_t>(s), slots, out);
            }));
    for (Child& child : runs) text += collect(child);
    write(text);
}

}  // namespace

void checkLevels(const std::vector<int>& levels, const CheckOptions& options,
                 const std::function<void(const LevelReport&)>& done) {
    JobSlots slots(std::max(1, options.jobs));
    // A few levels at a time: a level's waiting forks each hold a copy of a game.
    const size_t window = static_cast<size_t>(std::max(2, options.jobs));
    std::vector<Child> running;
    size_t started = 0, finished = 0;
    while (finished < levels.size()) {
        while (started < levels.size() && started - finished < window) {
            const int level = levels[started++];
            running.push_back(forkChild([&, level](const Write& out) { checkOne(level, options, slots, out); }));
        }
        LevelReport report = parse(levels[finished], collect(running[finished]));
        judge(report, options);
        done(report);
        ++finished;
    }
}

void recordOrders(const LevelReport& report, const std::filesystem::path& folder) {
    for (const OrderResult& order : report.orders) {
        std::unique_ptr<ReplayRecorder> attached;
        LevelRun run(report.level, false, engine::Random::kDefaultSeed, [&](engine::Engine& engine) {
            attached = std::make_unique<ReplayRecorder>(engine, folder);
        });
        // Declared after the run, so it ends first: its end unhooks it from the run's engine.
        const std::unique_ptr<ReplayRecorder> recorder = std::move(attached);
        const std::vector<CheckerAction*> actions = run.actions();
        run.settle(kFirstSettle);
        std::string name = "level" + std::to_string(report.level);
        for (int index : order.actions) {
            run.perform(*actions.at(static_cast<size_t>(index)));
            run.settle(kActionSettle);
            name += "-" + report.actionNames.at(static_cast<size_t>(index));
        }
        run.settle(0.0, true);
        recorder->finish(name + ".replay");
        // A recording ends by itself a few seconds past the outcome; it then has the usual name.
        if (!recorder->written().empty() && recorder->written().back() != folder / (name + ".replay")) {
            std::error_code ec;
            std::filesystem::rename(recorder->written().back(), folder / (name + ".replay"), ec);
        }
    }
}

void drawOrders(const LevelReport& report, const std::filesystem::path& folder) {
    const std::string start = "level" + std::to_string(report.level) + "-start";
    for (size_t o = 0; o < report.orders.size(); ++o) {
        LevelRun run(report.level, true);
        const std::vector<CheckerAction*> actions = run.actions();
        run.settle(kFirstSettle);
        if (o == 0) run.picture(folder / (start + ".png"));
        std::string taken = start;
        for (int index : report.orders[o].actions) {
            run.perform(*actions.at(static_cast<size_t>(index)));
            run.settle(kActionSettle);
            taken += "-" + report.actionNames.at(static_cast<size_t>(index));
            run.picture(folder / (taken + ".png"));
        }
        run.settle(0.0, true);
        run.picture(folder / (taken + "-end.png"));
    }
}

}  // namespace app
