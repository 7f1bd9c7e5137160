#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Resources.h"

namespace engine {

class Texture;

// A shared surface description. Renderers that name the same material file share one object,
// so changing its colour changes all of them.
class Material : public Asset {
public:
    // Surfaces: "lit" (shaded), "unlit" or "transparent" (lit, blended by the colour's alpha,
    // drawn after the opaque ones). Blits (image effects): "copy" or "fourTap".
    std::string shader = "lit";
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
};

inline bool isSurfaceShader(std::string_view shader) {
    return shader == "lit" || shader == "unlit" || shader == "transparent";
}
inline bool isBlitShader(std::string_view shader) { return shader == "copy" || shader == "fourTap"; }

}  // namespace engine
