#pragma once

#include <span>

#include <glm/glm.hpp>

namespace engine {

class Material;
class RenderTexture;

// Drawing pictures into pictures, for image effects. Everything goes through the running
// engine's Renderer; without one these throw std::logic_error.
namespace graphics {

// A picture from the renderer's pool; give it back with releaseTemporary in the same frame.
const RenderTexture& getTemporary(int width, int height, bool depth = false);
void releaseTemporary(const RenderTexture& texture);

// Copies `source` over all of `destination`, stretching it to fit.
void blit(const RenderTexture& source, const RenderTexture& destination);
// Draws `source` into `destination` with a blit material ("copy" or "fourTap"), averaging the
// taps at `texelOffsets` (in source pixels, at most four) around each destination pixel and
// tinting by the material's colour.
void blitMultiTap(const RenderTexture& source, const RenderTexture& destination, const Material& material,
                  std::span<const glm::vec2> texelOffsets);

}  // namespace graphics
}  // namespace engine
