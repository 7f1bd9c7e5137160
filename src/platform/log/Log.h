#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Error };

// Receives every line that passes the on/off switch. The default sink writes to stderr.
using Sink = std::function<void(Level, std::string_view)>;

void info(std::string_view line);
void error(std::string_view line);

// The whole log output is switched on or off at once (the game's debug switch).
void setEnabled(bool enabled);
bool enabled();

// Replaces the sink; an empty function restores the default. Returns the previous sink.
Sink setSink(Sink sink);

}  // namespace platform::log
