#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Resources.h"

namespace engine {

class Texture;

// A shared surface description. Renderers that name the same material file share one object,
// so changing its colour changes all of them.
class Material : public Asset {
public:
    // "lit" (shaded), "unlit" or "transparent" (lit, blended by the colour's alpha).
    std::string shader = "lit";
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
