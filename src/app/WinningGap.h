#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

class JobSlots;
class LevelRun;

// How soon after each other a winning order's moves may come and still win. The checker waits
// for the liquid to rest between moves; a player does not. A level whose orders win only with
// long gaps needs the player to wait, and its hint should say so.
struct WinningGap {
    // The gaps tried, shortest first, in seconds between the start of one move and the next.
    static const std::vector<double>& gaps();

    // Plays the order (`actions`, its first move at `firstMoment`) from the loaded run once per
    // gap, each in a fork, and writes "gap <leaf> <seconds> <0|1 won>" for each.
    static void run(LevelRun& loaded, int leaf, const std::vector<int>& actions, double firstMoment,
                    JobSlots& slots, const std::function<void(const std::string&)>& write);

    struct Tried {
        int leaf = 0;
        double gap = 0.0;
        bool won = false;
    };
    static bool parse(const std::string& fields, Tried& out);
    // The shortest gap tried that won for the leaf, or a negative number when none did.
    static double shortestWin(const std::vector<Tried>& tried, int leaf);
};

}  // namespace app
