/*
 * Holds the size and placement of a picture, with the screen as a special case that alone may be
 * resized or placed after construction.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool depth)
    : width_(width), height_(height), depth_(depth) {
    // Both ends are inclusive: 1 and 16384 pass, 0 and 16385 throw.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("a render texture of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not possible (1 to 16384 pixels a side)");
}

RenderTexture::~RenderTexture() = default;

std::unique_ptr<RenderTexture> RenderTexture::makeScreen(int width, int height) {
    auto screen = std::make_unique<RenderTexture>(width, height, true);
    // Set after construction because the public constructor makes only ordinary pictures.
    screen->screen_ = true;
    return screen;
}

void RenderTexture::resizeScreen(int width, int height) {
    if (!screen_) throw std::logic_error("only the screen picture follows the window size");
    width_ = width;
    height_ = height;
}

// A frame size of 0 makes frameWidth() and frameHeight() fall back to the picture's own size.
void RenderTexture::placeScreen(int x, int y, int frameWidth, int frameHeight) {
    if (!screen_) throw std::logic_error("only the screen picture lies in the window");
    x_ = x;
    y_ = y;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
}

}  // namespace engine
