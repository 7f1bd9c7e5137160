/*
 * Tries one action at many moments of a level's opening and reports whether it let the liquid go.
 * A single parent run moves forward through the window and forks a child at each moment, so no
 * child replays the lead-in. Each child sends back one text line, which parse() reads and hangs()
 * judges together with the others.
 */
#include "app/FirstMoveScan.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

#include "app/ChildProcesses.h"
#include "app/LevelRun.h"
#include "game/level/CheckerAction.h"

namespace app {
namespace {

// Watched this long after the move at most; a run stops as soon as this many more drops are out
// of their vessel than before the move, which is the liquid clearly gone from the floor.
constexpr double kWatch = 2.0;
constexpr int kClearlyGone = 8;

}  // namespace

// An action number outside the level's list writes nothing. The parent holds a job slot whenever
// it simulates and gives it up around each fork.
void FirstMoveScan::run(LevelRun& loaded, int action, uint64_t seed, JobSlots& slots,
                        const std::function<void(const std::string&)>& write) {
    slots.acquire();
    loaded.start(seed);
    const std::vector<CheckerAction*> actions = loaded.actions();
    if (action < 0 || static_cast<size_t>(action) >= actions.size()) {
        slots.release();
        return;
    }
    std::vector<Child> children;
    // Counted in whole frames at 60 a second: 90 to 270 in steps of 2, which makes 91 moments a
    // seed unless the level is decided earlier.
    for (int frame = static_cast<int>(kFrom * 60.0); frame <= static_cast<int>(kTo * 60.0); frame += kEveryFrames) {
        const double moment = frame / 60.0;
        loaded.runUntil(moment);
        if (loaded.outcome() != Outcome::None) break;
        // Released before the fork so that a waiting child can take the slot even when there is
        // just one.
        slots.release();
        children.push_back(forkChild([&, moment](const std::function<void(const std::string&)>& out) {
            slots.acquire();
            const int before = loaded.escapedDrops();
            const double start = loaded.time();
            loaded.perform(*actions[static_cast<size_t>(action)]);
            bool released = false;
            while (!released && loaded.time() - start < kWatch && loaded.outcome() == Outcome::None) {
                released = loaded.escapedDrops() - before >= kClearlyGone || loaded.countedDrops() > 0;
                if (!released) loaded.runUntil(loaded.time() + 0.05);
            }
            // A level decided during the watch counts as released too, even if few drops had
            // escaped.
            released = released || loaded.outcome() != Outcome::None;
            char line[96];
            // Seventeen significant digits bring the moment back as exactly the same double.
            std::snprintf(line, sizeof line, "scan %d %llu %.17g %d\n", action, static_cast<unsigned long long>(seed),
                          moment, released ? 1 : 0);
            out(line);
            slots.release();
        }));
        slots.acquire();
    }
    // The parent must not hold a slot while it collects, or children still waiting for one could
    // be kept from finishing.
    slots.release();
    for (Child& child : children) write(collect(child));
}

bool FirstMoveScan::parse(const std::string& fields, Moment& out) {
    std::istringstream in(fields);
    unsigned long long seed = 0;
    int released = 0;
    // On a malformed line the fields read so far have already been written to the output.
    if (!(in >> out.action >> seed >> out.at >> released)) return false;
    out.seed = seed;
    out.released = released != 0;
    return true;
}

// Moments of all seeds are pooled by action, and more than half must have released: with 182
// moments it takes 92 before the rest count as hung.
std::vector<FirstMoveScan::Moment> FirstMoveScan::hangs(const std::vector<Moment>& moments) {
    std::map<int, std::pair<int, int>> byAction;  // released, all
    for (const Moment& m : moments) {
        auto& [released, all] = byAction[m.action];
        released += m.released;
        ++all;
    }
    std::vector<Moment> hung;
    for (const Moment& m : moments) {
        const auto& [released, all] = byAction[m.action];
        if (!m.released && released * 2 > all) hung.push_back(m);
    }
    return hung;
}

}  // namespace app
