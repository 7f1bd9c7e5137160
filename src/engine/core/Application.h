#pragma once

#include <functional>
#include <map>

namespace engine {

// The application as the platform sees it: in the foreground, or paused (a desktop window that
// lost the focus or was minimised, a phone app sent to the background). The runner says when it
// changes. A full-screen view of the game's own that covers it (a house ad) pauses it the same
// way, except that the frame loop runs on for what covers it (see Engine::frame). The engine's
// sound and any game code that talks to outside services subscribe:
//   int id = Engine::current().application().subscribePause([](bool paused) { ... });
//   ...
//   Engine::current().application().unsubscribePause(id);
class Application {
public:
    using PauseHandler = std::function<void(bool paused)>;

    // The game stands still: in the background, or covered.
    bool paused() const { return background_ || covered_; }
    // The platform took the application away: no frame runs at all.
    bool inBackground() const { return background_; }
    // Something of the game's own covers it: frames run for the cover alone.
    bool covered() const { return covered_; }

    // Tells every subscriber whether the game is paused, in the order they subscribed, at each
    // change of either state (so one that cares for the background alone can ask for it); a call
    // that changes nothing tells nobody.
    void setPaused(bool paused) { change(background_, paused); }
    void setCovered(bool covered) { change(covered_, covered); }

    int subscribePause(PauseHandler handler) {
        const int id = nextId_++;
        handlers_.emplace(id, std::move(handler));
        return id;
    }
    void unsubscribePause(int id) { handlers_.erase(id); }

    // Frames a second the game asks for while nothing needs more (a still page): the window
    // draws no faster than this. 0: as fast as the display shows them.
    int idleFrameRate() const { return idleFrameRate_; }
    void setIdleFrameRate(int framesPerSecond) { idleFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0; }

private:
    void change(bool& flag, bool value) {
        if (flag == value) return;
        flag = value;
        const bool now = paused();
        // A copy: a handler may subscribe or unsubscribe while it runs.
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers)
            if (handlers_.count(id)) handler(now);
    }

    bool background_ = false;
    bool covered_ = false;
    int idleFrameRate_ = 0;
    int nextId_ = 1;
    std::map<int, PauseHandler> handlers_;
};

}  // namespace engine
