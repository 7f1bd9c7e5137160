#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Why a JSON file could not be read; the message says what is wrong but not which file (the
// caller names it in its own error).
class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits on what a data file may hold, so that a damaged or hostile file gets a message instead
// of exhausting the stack or the memory.
struct JsonLimits {
    std::uintmax_t maxBytes = 4u << 20;  // the largest shipped file is a few tens of kilobytes
    int maxDepth = 64;                   // objects and lists inside each other
};

// Reads a JSON document from a regular file within the limits. Throws JsonFileError.
nlohmann::json readJsonFile(const std::filesystem::path& file, const JsonLimits& limits = {});

// A short text for a value in a message: a scalar as written (cut to a few dozen characters), a
// list or an object by its kind. Never walks a nested value, so it is safe on any input.
std::string quoteJson(const nlohmann::json& value);

}  // namespace engine
