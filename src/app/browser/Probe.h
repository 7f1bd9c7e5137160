#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}


namespace app::browser {

// What the page's scripts may ask of the running game (the browser test and the frame-time
// measurement use it; nothing here changes the game): where an object is on the page, whether
// it is shown, a stored number, and how long each frame's work took. Exported to JavaScript as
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

private:
    engine::Engine* engine_ = nullptr;
    long frames_ = 0;
    std::vector<double> frameTimes_;
};

Probe& probe();

}  // namespace app::browser
