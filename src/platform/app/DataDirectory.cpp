/*
 * Chooses the directory for the game's data and makes it ready for use. Choosing touches nothing
 * on disk; prepareDataDirectory creates the directory and throws DataDirectoryError if it cannot
 * be used.
 */
#include "platform/app/DataDirectory.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

std::filesystem::path defaultDataDirectory() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "pinflow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "pinflow";
    // With neither variable set, the result depends on the directory the process was started in.
    return std::filesystem::current_path() / "pinflow-data";
}

void prepareDataDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        throw DataDirectoryError("cannot create the data directory '" + dir.string() +
                                 "': " + ec.message());
    // Passing ec selects the overload that does not throw, so a failed check also ends in
    // DataDirectoryError.
    if (!std::filesystem::is_directory(dir, ec))
        throw DataDirectoryError("the data directory '" + dir.string() + "' is not a directory");
    if (::access(dir.c_str(), W_OK) != 0)
        throw DataDirectoryError("the data directory '" + dir.string() + "' is not writable");
}

}  // namespace platform
