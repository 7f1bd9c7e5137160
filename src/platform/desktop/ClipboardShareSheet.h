#pragma once

#include <memory>
#include <string>

#include "platform/share/ShareSheet.h"

namespace platform {

// The desktop's share sheet: the message goes to the clipboard, for the player to paste where
// they like. Needs SDL's video, which the window brings up.
std::unique_ptr<ShareSheet> makeClipboardShareSheet();
// Puts a text on the window system's clipboard (platform::setClipboardWriter takes it).
bool writeClipboard(const std::string& text);

}  // namespace platform
