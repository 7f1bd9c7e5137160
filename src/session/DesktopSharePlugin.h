#pragma once

#include <memory>

#include "platform/share/SharePlugin.h"

namespace app {

// The desktop's share plugin: its "shareIt" shares the game's message through the share sheet
// (the clipboard in a window), as the share button does.
std::unique_ptr<platform::SharePlugin> makeDesktopSharePlugin();

}  // namespace app
