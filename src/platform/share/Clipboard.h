#pragma once

#include <functional>
#include <string>

namespace platform {

// Puts a text on the system clipboard; false when there is none (a headless run) or it failed.
bool copyToClipboard(const std::string& text);

// The platform's clipboard writer (the window's, on the desktop); null for none. Returns the
// previous one.
using ClipboardWriter = std::function<bool(const std::string& text)>;
ClipboardWriter setClipboardWriter(ClipboardWriter writer);

}  // namespace platform
