#pragma once

#include <functional>

#include "platform/desktop/SdlEvents.h"
#include "platform/shell/Shell.h"

struct SDL_Window;

namespace platform {

// The browser's shell: the page's canvas with a WebGL 2 context. The canvas fills the page and
// its drawing buffer follows its size on the page in device pixels; taps and clicks come through
// SDL's events as on the desktop; the page being hidden is the application's pause, told at
// once (a hidden page draws no frames to tell it in); the browser's back button and Escape are
// the game's Back. The browser draws the frame when the frame's call returns, and owns the loop.
class BrowserShell final : public Shell {
public:
    // Throws WindowError when the page cannot draw (no WebGL 2).
    BrowserShell();
    ~BrowserShell() override;
    BrowserShell(const BrowserShell&) = delete;
    BrowserShell& operator=(const BrowserShell&) = delete;

    glm::ivec2 drawableSize() const override { return drawable_; }
    glm::ivec2 windowSize() const override;
    void present() override {}
    void setFullScreen(bool on) override;
    bool fullScreen() const override;
    // The page's size is the tab's: only full screen is told, and a page cannot be put back in
    // full screen without the player's tap.
    WindowMode mode() const override { return {fullScreen(), glm::ivec2(0), windowSize()}; }
    void restore(const WindowMode&, bool) override {}
    bool vsync() const override { return true; }
    int refreshRate() const override { return 60; }

    // Also sizes the canvas's drawing buffer to its place on the page.
    ShellEvents pumpEvents(InputSink& input, glm::ivec2 pictureOrigin, double waitSeconds) override;
    bool applicationPaused() const override { return hidden_; }

    double seconds() const override;
    // The page cannot block: the browser calls the next frame when it is due.
    void sleep(double) override {}

    // Called at once when the page is hidden (true) or shown again (false).
    void onHidden(std::function<void(bool hidden)> handler) { onHidden_ = std::move(handler); }
    void pageVisibility(bool hidden);

private:
    void fitCanvas();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    glm::ivec2 drawable_{1};
    bool hidden_ = false;
    EventTranslator events_;
    std::function<void(bool)> onHidden_;
};

}  // namespace platform
