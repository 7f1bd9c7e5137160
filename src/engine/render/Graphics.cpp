/*
 * Forwards picture operations to the current renderer: temporaries go to the Renderer itself,
 * blits to its device. The renderer is looked up on each call and not kept, so these functions
 * hold no state.
 */
#include "engine/render/Graphics.h"

#include <stdexcept>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine::graphics {
namespace {

Renderer& renderer() {
    Renderer* r = Renderer::current();
    if (!r) throw std::logic_error("pictures can only be drawn with a renderer in the running engine");
    return *r;
}

}  // namespace

const RenderTexture& getTemporary(int width, int height, bool depth) {
    return renderer().getTemporary(width, height, depth);
}

void releaseTemporary(const RenderTexture& texture) { renderer().releaseTemporary(texture); }

void blit(const RenderTexture& source, const RenderTexture& destination) {
    // A null material and no offsets make this the plain copy.
    renderer().device().blit(source, destination, nullptr, {});
}

void blitMultiTap(const RenderTexture& source, const RenderTexture& destination, const Material& material,
                  std::span<const glm::vec2> texelOffsets) {
    // Arguments are checked before the renderer is fetched, so a bad call gives invalid_argument
    // even when no renderer is running.
    if (texelOffsets.empty() || texelOffsets.size() > 4)
        throw std::invalid_argument("a multi-tap blit takes one to four offsets, not " +
                                    std::to_string(texelOffsets.size()));
    // Surface shaders such as "lit" are refused here.
    if (!isBlitShader(material.shader))
        throw std::invalid_argument("the material for a blit has the shader '" + material.shader +
                                    "'; blits take \"copy\" or \"fourTap\"");
    renderer().device().blit(source, destination, &material, texelOffsets);
}

}  // namespace engine::graphics
