#pragma once

#include <string>

namespace platform {

// A message box over the desktop, for what a player must read (they never see the terminal).
// Does nothing when there is no display to show it on.
void showMessageBox(const std::string& title, const std::string& text, bool error);

}  // namespace platform
