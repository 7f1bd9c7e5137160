#pragma once

#include <memory>

#include "platform/share/ShareSheet.h"

namespace platform {

// The desktop's share sheet: the message goes to the clipboard, for the player to paste where
// they like. Needs SDL's video, which the window brings up.
std::unique_ptr<ShareSheet> makeClipboardShareSheet();

}  // namespace platform
