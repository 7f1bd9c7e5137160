#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Resources.h"

namespace engine {

class Texture;

// A mark drawn over a surface on top of its colour, so that surfaces that differ only in hue
// still tell apart for a player who does not see that hue.
enum class SurfacePattern { None, Dots, Stripes, Checks, Waves, Rings, Crosses, Zigzags, Bubbles };
std::span<const std::pair<std::string_view, SurfacePattern>> surfacePatternNames();
std::optional<SurfacePattern> surfacePatternNamed(std::string_view name);

// A shared surface description. Renderers that name the same material file share one object,
// so changing its colour changes all of them.
class Material : public Asset {
public:
    // Surfaces: "lit" (shaded), "unlit", "transparent" (lit, blended by the colour's alpha,
    // drawn after the opaque ones) or "liquid" (round meshes drawn together as one smooth
    // surface, not one by one) or "outline" (unlit, only the inside of the mesh is drawn: a copy
    // a little larger than a shape around it shows as a dark edge around the shape). Blits (image effects): "copy" or "fourTap".
    std::string shader = "lit";
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    SurfacePattern pattern = SurfacePattern::None;
};

inline bool isSurfaceShader(std::string_view shader) {
    return shader == "lit" || shader == "unlit" || shader == "transparent" || shader == "liquid" ||
           shader == "outline";
}
inline bool isBlitShader(std::string_view shader) { return shader == "copy" || shader == "fourTap"; }

}  // namespace engine
