#include "platform/shell/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

PictureRect letterbox(glm::ivec2 drawable, glm::vec2 shape) {
    const glm::ivec2 whole = glm::max(drawable, glm::ivec2(1));
    if (shape.x <= 0.0f || shape.y <= 0.0f) return {{0, 0}, whole};
    const float aspect = shape.x / shape.y;
    glm::ivec2 size = whole;
    // Within a pixel of the shape the picture fills the window: no bar one pixel wide.
    const float idealWidth = static_cast<float>(whole.y) * aspect;
    const float idealHeight = static_cast<float>(whole.x) / aspect;
    if (static_cast<float>(whole.x) > idealWidth + 1.0f)
        size.x = std::max(1, static_cast<int>(std::lround(idealWidth)));
    else if (static_cast<float>(whole.y) > idealHeight + 1.0f)
        size.y = std::max(1, static_cast<int>(std::lround(idealHeight)));
    return {(whole - size) / 2, size};
}

}  // namespace platform
