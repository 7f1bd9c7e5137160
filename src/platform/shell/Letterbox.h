#pragma once

#include <glm/glm.hpp>

namespace platform {

// The part of a window's drawable that a picture of a fixed shape fills when it is as large as
// fits and centred, with bars on the two other sides: lower left corner and size in pixels.
struct PictureRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};
PictureRect letterbox(glm::ivec2 drawable, glm::vec2 shape);

}  // namespace platform
