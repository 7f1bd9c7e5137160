#pragma once

#include <string>

namespace app {

// The text the player sees once when the progress file had to be replaced.
inline constexpr const char* kProgressFileDamaged = "Your progress file was damaged; what could be read was kept";

// Says `text` on standard error and, when the game plays in a window, in a message box as well:
// a desktop player never sees the terminal. `error` picks the box's kind.
void tellPlayer(const std::string& text, bool windowed, bool error);

}  // namespace app
