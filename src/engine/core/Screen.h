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
    bool fullScreen_ = false;
    std::function<void(bool)> onFullScreenChange_;
};

}  // namespace engine
