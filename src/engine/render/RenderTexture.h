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

private:
    int width_;
    int height_;
    bool depth_;
    bool screen_ = false;
    mutable std::unique_ptr<Native> native_;
};

}  // namespace engine
