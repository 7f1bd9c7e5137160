#pragma once

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace app::browser {

// The page around the game's canvas: the canvas's size in device pixels (it fills the page),
// the page being hidden or shown (the application's pause, told at once rather than at the
// next frame, since a hidden page draws no frames), and the browser's back button as the
// game's Back.
class BrowserPage {
public:
    explicit BrowserPage(engine::Engine& engine);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // The canvas's size on the page in CSS pixels.
    static glm::ivec2 canvasCssSize();
    // Sizes the canvas's drawing buffer to its place on the page; returns that size.
    glm::ivec2 fitCanvas();
    // Presses Back for every press of the browser's back button since the last frame.
    void deliverBackPresses();

private:
    engine::Engine& engine_;
};

}  // namespace app::browser
