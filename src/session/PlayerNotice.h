#pragma once

#include <functional>
#include <string>

namespace app {

// The text the player sees once when the progress file had to be replaced.
inline constexpr const char* kProgressFileDamaged = "Your progress file was damaged; what could be read was kept";

// How a window shows a notice over the desktop (the desktop's message box); set by the program.
using NoticeBox = std::function<void(const std::string& text, bool error)>;
void setNoticeBox(NoticeBox box);

// Says `text` on standard error and, when the game plays in a window, in the notice box as well:
// a desktop player never sees the terminal. `error` picks the box's kind.
void tellPlayer(const std::string& text, bool windowed, bool error);

}  // namespace app
