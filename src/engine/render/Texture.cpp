/*
 * Stores image bytes after checking them and reads single pixels back. Both ways of filling a
 * texture run the size check before a member is assigned, so a rejected call to setPixels leaves
 * the old image and revision as they were, and the byte count stays in step with the width and
 * height.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{1};
    // Atomic, so textures made on different threads still get different ids; the first is 1.
    return counter++;
}

void checkSize(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " needs " + std::to_string(static_cast<long long>(width) * height * 4) +
                                    " bytes, not " + std::to_string(rgba.size()));
}

}  // namespace

Texture::Texture() : id_(nextTextureId()) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) : id_(nextTextureId()) {
    checkSize(width, height, rgba);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    checkSize(width, height, rgba);
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
}

uint32_t Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the image");
    // Four bytes a pixel, row after row: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10
    // + 3) * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return (uint32_t{pixels_[i]} << 24) | (uint32_t{pixels_[i + 1]} << 16) | (uint32_t{pixels_[i + 2]} << 8) |
           uint32_t{pixels_[i + 3]};
}

}  // namespace engine
