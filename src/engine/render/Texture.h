#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

// An image in memory (RGBA, 8 bits a channel, rows from the top). The renderer uploads it when
// it first draws it and again after every change.
class Texture : public Asset {
public:
    Texture();
    // Throws std::invalid_argument when `rgba` does not hold width x height pixels.
    Texture(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped on every change so the renderer knows to upload again.
    uint64_t revision() const { return revision_; }
    // Unique for the life of the program, so a renderer's cache never mistakes a new texture for
    // a freed one at the same address.
    uint64_t id() const { return id_; }

    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    // The pixel at (x, y), y counted from the top, as 0xRRGGBBAA.
    uint32_t pixel(int x, int y) const;

    // Smooth (bilinear) or blocky (nearest) sampling.
    bool smooth = true;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
    uint64_t id_;
};

}  // namespace engine
