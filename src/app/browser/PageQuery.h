#pragma once

#include <string>

namespace app {
struct CommandLine;
}

namespace app::browser {

// The page address's query as the game's flags: the house-ad and network settings by their
// names (?house_ads_load_delay=0), and seed. Throws std::runtime_error for a bad seed; an unknown name is
// logged and left out, since anyone can write one into an address.
void applyPageQuery(CommandLine& commandLine);

// The drop count of ?bench=N (the benchmarks' level, for frame times), or 0.
int benchDrops();

// Puts an error where the player sees it, over the canvas.
void showPageError(const std::string& message);

}  // namespace app::browser
