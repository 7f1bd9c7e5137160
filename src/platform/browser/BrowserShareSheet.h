#pragma once

#include <memory>

#include "platform/share/ShareSheet.h"

namespace platform {

// The browser's share sheet where it has one (phones); otherwise the text goes to the clipboard.
std::unique_ptr<ShareSheet> makeBrowserShareSheet();

}  // namespace platform
