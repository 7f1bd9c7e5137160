#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shell/Shell.h"

namespace platform {
class KeyValueStore;
}

namespace app {

using platform::WindowMode;

// Stored as text under its own key: "fullscreen X Y W H" or "window X Y W H".
inline constexpr const char* kWindowModeKey = "WindowMode";

std::string formatWindowMode(const WindowMode& mode);
// None for a text that is not a window mode, or a size outside 1 to 16384.
std::optional<WindowMode> parseWindowMode(std::string_view text);

// The mode kept in the store; none when there is none or it cannot be read (which is logged).
std::optional<WindowMode> loadWindowMode(const platform::KeyValueStore& store);
void saveWindowMode(platform::KeyValueStore& store, const WindowMode& mode);

}  // namespace app
