#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

// An image in memory (RGBA, 8 bits a channel, rows from the top). The renderer uploads it when
// it first draws it.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped on every change so the renderer knows to upload again.
    uint64_t revision() const { return revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
};

}  // namespace engine
