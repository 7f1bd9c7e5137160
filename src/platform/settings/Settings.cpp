/*
 * Fills one map of text values from a 'key = value' file and from set(), and answers lookups from
 * it. loadFile checks the file's kind and size before it reads, then holds each line's key against
 * the caller's list. The later write to a key wins, so a value that is to override the file's has
 * to be set after loadFile. Values stay text until getInt parses them, so a bad number comes to
 * light only when it is asked for.
 */
#include "platform/settings/Settings.h"

#include <charconv>
#include <cstdint>
#include <fstream>

namespace platform {
namespace {

// The longest settings file read: a few dozen lines of addresses and keys.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

// Length of the well-formed UTF-8 sequence at the start of `text` that is no control character
// (C1 included, which a terminal may obey), or 0.
size_t printableSequence(std::string_view text) {
    // The text must hold at least one byte: the lead is read before any size check.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    // The shift leaves the lead's payload bits: 0x7f >> 2 is 0x1f for two bytes. So 0xc3 0xa9
    // gives 3, then 3 << 6 | 0x29, which is 0xe9.
    uint32_t code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3f);
    }
    // Indexed by length: the least code that needs so many bytes. 0xe0 0x80 0x80 decodes to 0,
    // below 0x800, and is refused as overlong.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code <= 0x9f) return 0;
    return length;
}

}  // namespace

std::string shownInMessage(std::string_view text) {
    constexpr size_t kLongest = 60;
    // The cut counts bytes and may split a character, whose stump is then escaped. Escapes can
    // stretch 60 bytes to 240 characters.
    const std::string_view head = text.substr(0, kLongest);
    std::string out;
    for (size_t i = 0; i < head.size();) {
        if (const size_t n = printableSequence(head.substr(i))) {
            out += head.substr(i, n);
            i += n;
            continue;
        }
        static const char* digits = "0123456789abcdef";
        // Only one byte is passed over, so a good character right after a broken one is still
        // shown.
        const auto c = static_cast<unsigned char>(head[i++]);
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    if (text.size() > kLongest) out += "...";
    return out;
}

namespace {

std::string shown(std::string_view text) { return shownInMessage(text); }

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

void Settings::loadFile(const std::filesystem::path& file,
                        const std::map<std::string, std::string>& knownKeys) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return;
    // A FIFO would block the start for ever and a device such as /dev/zero never ends.
    if (!std::filesystem::is_regular_file(status))
        throw SettingsError("the settings file '" + file.string() + "' is not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kLargestFile)
        throw SettingsError("the settings file '" + file.string() + "' is larger than " +
                            std::to_string(kLargestFile / 1024) + " KiB");
    std::ifstream in(file);
    if (!in) throw SettingsError("cannot read the settings file '" + file.string() + "'");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        // A '#' cuts the line wherever it stands, so a value cannot contain one.
        if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        text = trim(text);
        if (text.empty()) continue;
        // The first '=' splits the line: 'a = b=c' gives the key a and the value b=c.
        const auto equals = text.find('=');
        const std::string where = file.string() + ":" + std::to_string(number);
        if (equals == std::string_view::npos)
            throw SettingsError(where + ": expected 'key = value', found '" + shown(text) + "'");
        std::string key(trim(text.substr(0, equals)));
        if (!knownKeys.contains(key))
            throw SettingsError(where + ": unknown setting '" + shown(key) + "'");
        values_[key] = std::string(trim(text.substr(equals + 1)));
    }
}

void Settings::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

bool Settings::has(std::string_view key) const { return values_.contains(key); }

std::string Settings::get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int value = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: '12px' stops at the p. An empty text or a number beyond int
    // sets ec.
    if (ec != std::errc() || end != text.data() + text.size())
        throw SettingsError("setting '" + std::string(key) + "' must be a whole number, not '" +
                            shown(text) + "'");
    return value;
}

}  // namespace platform
