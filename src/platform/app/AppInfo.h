#pragma once

#include <string>

namespace platform {

// What the game knows about the application it runs as.
struct AppInfo {
    std::string identifier = "com.pinflow.game";
    std::string productName = "Pinflow";
    std::string version = "0.1.0";
};

// Application quit: the runner ends its frame loop once a quit has been asked for.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

}  // namespace platform
