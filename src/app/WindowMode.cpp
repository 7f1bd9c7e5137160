/*
 * Turns a window mode into one line of text and back, and keeps that line in the key-value store.
 * Reading is strict: the text is split into words, and one bad word or size rejects the whole
 * mode, so a caller gets a complete mode or none.
 */
#include "app/WindowMode.h"

#include <charconv>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace app {
namespace {

constexpr int kLargestSide = 16384;
constexpr const char* kFullScreenWord = "fullscreen";
constexpr const char* kWindowWord = "window";

// Runs of spaces count as one, so "window  10 20" gives three words. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // After the last word find returns npos, which the minimum turns into the end of the text.
        const size_t end = std::min(text.find(' ', start), text.size());
        out.push_back(text.substr(start, end - start));
        at = end;
    }
    return out;
}

std::optional<int> number(std::string_view word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12px" stops at the p and is refused, as is a number too
    // large for an int.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

}  // namespace

// The word order here must match the one parseWindowMode reads, for example "window -50 30 1280
// 720".
std::string formatWindowMode(const WindowMode& mode) {
    return std::string(mode.fullScreen ? kFullScreenWord : kWindowWord) + " " +
           std::to_string(mode.position.x) + " " + std::to_string(mode.position.y) + " " +
           std::to_string(mode.size.x) + " " + std::to_string(mode.size.y);
}

std::optional<WindowMode> parseWindowMode(std::string_view text) {
    const std::vector<std::string_view> w = words(text);
    if (w.size() != 5 || (w[0] != kFullScreenWord && w[0] != kWindowWord)) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const auto v = number(w[static_cast<size_t>(i) + 1]);
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    // Only the size is checked against a range; the position may be negative, as on a display left
    // of the main one.
    WindowMode mode{w[0] == kFullScreenWord, {values[0], values[1]}, {values[2], values[3]}};
    for (int side : {mode.size.x, mode.size.y})
        if (side < 1 || side > kLargestSide) return std::nullopt;
    return mode;
}

std::optional<WindowMode> loadWindowMode(const platform::KeyValueStore& store) {
    if (!store.hasKey(kWindowModeKey)) return std::nullopt;
    const std::string text = store.getString(kWindowModeKey, "");
    auto mode = parseWindowMode(text);
    if (!mode)
        platform::log::error("the stored window '" + text +
                             "' is no window mode; the window opens as it is");
    return mode;
}

void saveWindowMode(platform::KeyValueStore& store, const WindowMode& mode) {
    const std::string text = formatWindowMode(mode);
    // An unchanged mode is not written again.
    if (store.getString(kWindowModeKey, "") != text) store.setString(kWindowModeKey, text);
}

}  // namespace app
