/*
 * Loads JSON with the cheap checks first: the kind of file, then its size, then nesting depth
 * while the text is parsed. Failures found on the way surface as JsonFileError, with parser errors
 * reworded. quoteJson supplies short value texts for messages.
 */
#include "engine/core/JsonFile.h"

#include <fstream>
#include <system_error>

namespace engine {

nlohmann::json readJsonFile(const std::filesystem::path& file, const JsonLimits& limits) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) throw JsonFileError("cannot read the file");
    // A directory, a FIFO or a device is no data file: opening one can block or never end.
    if (!std::filesystem::is_regular_file(status)) throw JsonFileError("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw JsonFileError("cannot read the file");
    // Tested before the buffer is allocated. A file of exactly maxBytes, by default 4 << 20 =
    // 4194304, still passes.
    if (size > limits.maxBytes)
        throw JsonFileError("the file is " + std::to_string(size) + " bytes, more than the " +
                            std::to_string(limits.maxBytes) + " a data file may have");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonFileError("cannot read the file");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after its size was taken.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) throw JsonFileError("cannot read the file");

    const nlohmann::json::parser_callback_t limitDepth = [&](int depth, nlohmann::json::parse_event_t,
                                                             nlohmann::json&) {
        // Throwing from the callback stops the parse at once. JsonFileError is not a library
        // exception, so the catch below lets it through unchanged.
        if (depth > limits.maxDepth)
            throw JsonFileError("values nest more than " + std::to_string(limits.maxDepth) + " deep");
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // The library prefixes "[json.exception.parse_error.101] "; the rest says where and why.
        if (auto pos = what.find("] "); what.starts_with("[json.exception") && pos != std::string::npos)
            what = what.substr(pos + 2);
        throw JsonFileError("not valid JSON: " + what);
    }
}

std::string quoteJson(const nlohmann::json& value) {
    constexpr size_t kLongest = 40;
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    // The replace handler keeps dump from throwing on invalid UTF-8. A string of 60 plain letters
    // dumps as 62 characters with its quotes and comes back as the first 40 plus "...".
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace engine
