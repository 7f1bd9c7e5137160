#pragma once

#include <memory>

namespace engine {

// A picture the renderer draws into: a camera's target, an image effect's buffer, or the screen
// itself. The device makes its storage on first use; a RawImage can show it.
class RenderTexture {
public:
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasDepth() const { return depth_; }
    // The picture that stands for the window's own frame buffer.
    bool isScreen() const { return screen_; }

    // What a render device keeps for this picture (frame buffer, colour texture).
    struct Native {
        virtual ~Native() = default;
    };
    Native* native() const { return native_.get(); }
    void setNative(std::unique_ptr<Native> native) const { native_ = std::move(native); }

    // A picture standing for the screen; only the renderer makes one.
    static std::unique_ptr<RenderTexture> makeScreen(int width, int height);
    // Screen pictures follow the window size.
    void resizeScreen(int width, int height);
    // Where the screen picture lies in the window's frame buffer when it does not fill it (a
    // portrait picture letterboxed in a wide window): its lower left corner and the whole frame
    // buffer's size, in pixels. The bars around it are cleared black.
    void placeScreen(int x, int y, int frameWidth, int frameHeight);
    int screenX() const { return x_; }
    int screenY() const { return y_; }
    int frameWidth() const { return frameWidth_ > 0 ? frameWidth_ : width_; }
    int frameHeight() const { return frameHeight_ > 0 ? frameHeight_ : height_; }
    bool letterboxed() const {
        return x_ != 0 || y_ != 0 || frameWidth() != width_ || frameHeight() != height_;
    }

private:
    int width_;
    int height_;
    bool depth_;
    bool screen_ = false;
    int x_ = 0, y_ = 0, frameWidth_ = 0, frameHeight_ = 0;
    mutable std::unique_ptr<Native> native_;
};

}  // namespace engine
