#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised for a settings file that cannot be read or a value that is not what its key needs;
// the message names the file and line or the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deployment values (document addresses, store hosts, identifiers). Read from a settings file of
// "key = value" lines ('#' starts a comment) and overridden by command-line flags.
// A value fit to be shown in a message on a terminal: bytes that are no printable text (control
// characters, broken UTF-8) become \xNN, and a long value is cut short.
std::string shownInMessage(std::string_view text);

class Settings {
public:
    // Reads a settings file. Keys not in `knownKeys` are rejected so a typo does not pass
    // unnoticed. A missing file is not an error: it yields no values.
    void loadFile(const std::filesystem::path& file, const std::map<std::string, std::string>& knownKeys);

    void set(std::string key, std::string value);
    bool has(std::string_view key) const;
    std::string get(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
