#pragma once

#include <functional>

namespace engine {

// The display the game draws to, in pixels.
class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Where the game's picture lies in the window when it does not fill it (letterboxing): its
    // lower left corner and the window's drawable size, in pixels. Without a call the picture is
    // the whole window.
    void setPlacement(int x, int y, int windowWidth, int windowHeight) {
        x_ = x;
        y_ = y;
        windowWidth_ = windowWidth;
        windowHeight_ = windowHeight;
    }
    int x() const { return x_; }
    int y() const { return y_; }
    int windowWidth() const { return windowWidth_ > 0 ? windowWidth_ : width_; }
    int windowHeight() const { return windowHeight_ > 0 ? windowHeight_ : height_; }

    bool fullScreen() const { return fullScreen_; }
    // Asks the window (when there is one) to switch; headless it only records the wish.
    void setFullScreen(bool on) {
        fullScreen_ = on;
        if (onFullScreenChange_) onFullScreenChange_(on);
    }
    void setFullScreenHandler(std::function<void(bool)> handler) { onFullScreenChange_ = std::move(handler); }

private:
    int width_ = 540;
    int height_ = 960;
    int x_ = 0, y_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    bool fullScreen_ = false;
    std::function<void(bool)> onFullScreenChange_;
};

}  // namespace engine
