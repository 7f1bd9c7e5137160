#pragma once

#include <filesystem>
#include <stdexcept>

namespace platform {

class DataDirectoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's data directory for the game: $XDG_DATA_HOME/pinflow, else ~/.local/share/pinflow.
std::filesystem::path defaultDataDirectory();

// Creates the directory when needed and checks that files can be written in it.
void prepareDataDirectory(const std::filesystem::path& dir);

}  // namespace platform
