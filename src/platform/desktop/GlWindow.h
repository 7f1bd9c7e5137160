#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/shell/Shell.h"

struct SDL_Window;

namespace platform {

// Whether SDL finds a display to open windows on (not just its off-screen or dummy drivers).
bool displayAvailable();

// An SDL window with a current OpenGL 3.3 core context.
class GlWindow {
public:
    // Throws WindowError saying what failed: the video system, the window or the context.
    explicit GlWindow(const WindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Pixels of the frame buffer (more than the window size on high-density displays).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void swap();
    // Full screen at the desktop's resolution, or back to the window as it was. Where no window
    // manager would carry the switch out (a bare X server), the window itself is made to cover
    // the display, so the sizes SDL reports stay the real ones.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // True when buffer swaps wait for the display.
    bool vsync() const { return vsync_; }
    // The display's refresh rate in frames a second (60 when it does not say).
    int refreshRate() const;
    std::string driver() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fullScreen_ = false;
    bool coveringDisplay_ = false;  // full screen made by hand, without a window manager
    glm::ivec2 windowedPosition_{0};
    glm::ivec2 windowedSize_{0};
};

}  // namespace platform
