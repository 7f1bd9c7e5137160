#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"

namespace app {

// A replay file that cannot be played: damaged, of another format, or from another build.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One frame of a recorded level: its length and what the input heard just before it.
struct ReplayFrame {
    float delta = 0.0f;
    std::vector<engine::InputEvent> events;
};

// Everything a level play depends on, from the frame in which the level was set up. Played again
// on the same build it gives the same frames, so the same outcome.
struct Replay {
    static constexpr int kFormat = 1;

    std::string build;  // buildIdentity() of the program that recorded it
    int level = 0;
    std::uint64_t seed = 0;    // the run's seed, for the record
    std::uint64_t random = 0;  // where the run's random source stood at the set-up
    int screenWidth = 540, screenHeight = 960;
    std::vector<std::pair<std::string, int>> store;  // progress the level reads, as it was
    float backlog = 0.0f;                            // game time owed to fixed steps at the start
    engine::InputState input;                        // held and waiting input at the start
    std::vector<ReplayFrame> frames;                 // frames[0] is the frame of the set-up
};

// Which program made a replay: the source version and the compiler that built it. Physics on
// another build may round differently, so a replay plays only on its own.
std::string buildIdentity();

// Writes the file whole or not at all (a temporary file renamed over it).
void writeReplay(const Replay& replay, const std::filesystem::path& file);
// Reads and checks a file; throws ReplayError naming the file and what is wrong.
Replay readReplay(const std::filesystem::path& file);

}  // namespace app
