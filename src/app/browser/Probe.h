#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace engine {
class Engine;
}


namespace app::browser {

// What the page's scripts may ask of the running game (the browser test and the frame-time
// measurement use it; nothing here changes the game): where an object is on the page, whether
// it is shown, a stored number, how long each frame's work took, and what the game's HTTP
// client makes of an address (the same limits and checks the game's downloads get). Exported to JavaScript as
// the pinflow_probe_* functions.
class Probe {
public:
    void attach(engine::Engine& engine);
    void frameDone(double milliseconds);

    // The centre of a UI element or a world object on the page, in CSS pixels from its top left;
    // false when there is no such shown object.
    bool locate(const std::string& path, double& x, double& y) const;
    bool shown(const std::string& path) const;
    int storedInt(const std::string& key, int fallback) const;
    long frames() const { return frames_; }
    // Seconds of game time so far.
    double gameTime() const;
    // The frame times since the last call, as a JSON array of milliseconds.
    std::string takeFrameTimes();
    // A download through the game's own client, for a test to read its outcome:
    // "outcome|status|bytes|error" once done, empty while it runs.
    int startDownload(const std::string& url, bool image);
    std::string downloadResult(int id) const;

private:
    engine::Engine* engine_ = nullptr;
    long frames_ = 0;
    std::vector<double> frameTimes_;
    std::unique_ptr<platform::http::Client> client_;
    std::map<int, platform::http::Download> downloads_;
};

Probe& probe();

}  // namespace app::browser
