#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

class JobSlots;
class LevelRun;

// A player's first move comes whenever they like, often while the batch is still coming to
// rest. The scan plays a first move at moments all over that window, on several seeds, and
// looks whether the liquid leaves its vessel as it does at the other moments: a move that lets
// the liquid go at most moments but holds it at a few hangs the pile there.
struct FirstMoveScan {
    static constexpr double kFrom = 1.5;   // seconds after set-up
    static constexpr double kTo = 4.5;
    static constexpr int kEveryFrames = 2; // a window of two frames or more is caught
    static constexpr int kSeeds = 2;

    // Plays `action` at every scanned moment of one seed from the loaded run, one fork per
    // moment, and writes a line "scan <action> <seed> <moment> <0|1 released>" for each.
    static void run(LevelRun& loaded, int action, uint64_t seed, JobSlots& slots,
                    const std::function<void(const std::string&)>& write);

    struct Moment {
        int action = 0;
        uint64_t seed = 0;
        double at = 0.0;
        bool released = false;
    };
    // Reads a "scan" line's fields after the word; false when it is not one.
    static bool parse(const std::string& fields, Moment& out);

    // The moments at which a first move hung the liquid: those it held at when it let the
    // liquid go at most of its moments. A first move that lets nothing go (a ramp turned, say)
    // hangs nothing.
    static std::vector<Moment> hangs(const std::vector<Moment>& moments);
};

}  // namespace app
