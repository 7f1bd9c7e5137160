/*
 * Replays one winning order at several fixed gaps, a child process for each, and reports the
 * results as text lines. The other half reads such fields back and picks the shortest gap that won
 * for a leaf.
 */
#include "app/WinningGap.h"

#include <cstdio>
#include <sstream>

#include "app/ChildProcesses.h"
#include "app/LevelRun.h"
#include "engine/core/Random.h"
#include "game/level/CheckerAction.h"

namespace app {

const std::vector<double>& WinningGap::gaps() {
    static const std::vector<double> tried{0.2, 0.5, 1.0, 2.0};
    return tried;
}

void WinningGap::run(LevelRun& loaded, int leaf, const std::vector<int>& order, double firstMoment,
                     JobSlots& slots, const std::function<void(const std::string&)>& write) {
    std::vector<Child> children;
    // All children are started before one is collected, so they can overlap as far as the slots
    // allow. Lines are then written in the order of gaps().
    for (double gap : gaps())
        children.push_back(forkChild([&, gap](const std::function<void(const std::string&)>& out) {
            slots.acquire();
            loaded.start(engine::Random::kDefaultSeed);
            const std::vector<CheckerAction*> actions = loaded.actions();
            double next = firstMoment;
            for (int index : order) {
                loaded.runUntil(next);
                if (loaded.outcome() != Outcome::None) break;
                const double began = loaded.time();
                loaded.perform(*actions.at(static_cast<size_t>(index)));
                // Counted from the start of this move: with a first moment of 1.0 and a gap of
                // 0.5, moves are due at 1.0, 1.5 and 2.0.
                next = began + gap;
            }
            loaded.settle();
            char line[80];
            // Seventeen significant digits bring a double back exactly when it is read.
            std::snprintf(line, sizeof line, "gap %d %.17g %d\n", leaf, gap, loaded.outcome() == Outcome::Win ? 1 : 0);
            out(line);
            slots.release();
        }));
    for (Child& child : children) write(collect(child));
}

// Expects the fields after the leading "gap" word. On failure out may be partly filled.
bool WinningGap::parse(const std::string& fields, Tried& out) {
    std::istringstream in(fields);
    int won = 0;
    if (!(in >> out.leaf >> out.gap >> won)) return false;
    out.won = won != 0;
    return true;
}

double WinningGap::shortestWin(const std::vector<Tried>& tried, int leaf) {
    double shortest = -1.0;
    for (const Tried& t : tried)
        if (t.leaf == leaf && t.won && (shortest < 0.0 || t.gap < shortest)) shortest = t.gap;
    return shortest;
}

}  // namespace app
