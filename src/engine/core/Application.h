#pragma once

#include <functional>
#include <map>

namespace engine {

// The application as the platform sees it: in the foreground, or paused (a desktop window that
// lost the focus or was minimised, a phone app sent to the background). The runner says when it
// changes; the engine's sound and any game code that talks to outside services subscribe:
//   int id = Engine::current().application().subscribePause([](bool paused) { ... });
//   ...
//   Engine::current().application().unsubscribePause(id);
class Application {
public:
    using PauseHandler = std::function<void(bool paused)>;

    bool paused() const { return paused_; }

    // Tells every subscriber once per change, in the order they subscribed; setting the state it
    // already has tells nobody.
    void setPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        // A copy: a handler may subscribe or unsubscribe while it runs.
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers)
            if (handlers_.count(id)) handler(paused);
    }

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
    bool paused_ = false;
    int idleFrameRate_ = 0;
    int nextId_ = 1;
    std::map<int, PauseHandler> handlers_;
};

}  // namespace engine
