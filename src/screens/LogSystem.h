#pragma once

#include <string_view>

// The game's own diagnostic entry point; this build discards what it is given.
class LogSystem {
public:
    static void Log(std::string_view) {}
    static void LogWarning(std::string_view) {}
    static void LogError(std::string_view) {}
};
