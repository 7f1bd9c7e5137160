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
// Makes SIGINT, SIGTERM and SIGHUP ask for a quit, so that every mode (window, headless,
// screenshot) ends through its normal path and closes the progress store. Call it once, early.
void quitOnSignals();

}  // namespace platform
