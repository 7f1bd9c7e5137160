/*
 * Turns attribute text into numbers, refusing text that is not wholly a number instead of taking
 * its leading digits. The list parser cuts at "_" and hands the pieces to the single-number
 * parser, so both share the same rules on signs, spaces and range.
 */
#include "ads/config/ValueSyntax.h"

#include <charconv>
#include <cstdint>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> parseConfigInt(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign at once: from_chars takes a minus itself, so "--5" would
    // otherwise pass as 5.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read the magnitude wide so that -2147483648 is taken and 2147483648 is not.
    int64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::vector<int>> parseConfigIntList(std::string_view text) {
    std::vector<int> values;
    for (;;) {
        const auto cut = text.find('_');
        // "3_7" yields 3, then 7; "3_" leaves an empty last piece, which is refused.
        const auto number = parseConfigInt(text.substr(0, cut));
        if (!number) return std::nullopt;
        values.push_back(*number);
        if (cut == std::string_view::npos) return values;
        text.remove_prefix(cut + 1);
    }
}
