#pragma once

#include <memory>
#include <string>

#include "platform/share/SharePlugin.h"
#include "platform/share/ShareSheet.h"

namespace app {

// The desktop's share sheet: the message goes to the clipboard, for the player to paste where
// they like. Needs SDL's video, which the window brings up.
std::unique_ptr<platform::ShareSheet> makeClipboardShareSheet();
// Puts a text on the window system's clipboard (platform::setClipboardWriter takes it).
bool writeClipboard(const std::string& text);

// The desktop's share plugin: its "shareIt" shares the game's message through the share sheet
// (the clipboard in a window), as the share button does.
std::unique_ptr<platform::SharePlugin> makeDesktopSharePlugin();

}  // namespace app
