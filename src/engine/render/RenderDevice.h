#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderers.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

// What a camera sees with: its matrices and the light.
struct ViewSetup {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color lightColor = Color::white();
    Color ambient{0.42f, 0.42f, 0.46f, 1.0f};
};

// Unlit, blended triangles in world space (trails, confetti).
struct WorldVertex {
    glm::vec3 position;
    Color color;
};

// Blended triangles in pixels of the bound target, origin at the bottom left (UI).
struct ScreenVertex {
    glm::vec2 position;
    glm::vec2 uv;  // v = 0 at the bottom of the picture
    Color color;
};

// Many copies of one mesh with one material.
struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    const Material* material = nullptr;
    std::span<const glm::mat4> models;
    bool mirrored = false;  // negative scale: the triangles wind the other way
    bool coarse = false;    // small on screen: the round shapes with fewer triangles do
};

// Round drops of one liquid material, drawn as one smooth surface: each drop a centre (x, y, z)
// and a radius (w) in world units, and, where `velocities` is as long, how fast it moves (world
// units a second): a moving drop draws out behind itself, so falling drops read as a stream.
struct LiquidBatch {
    const Material* material = nullptr;
    std::span<const glm::vec4> drops;
    std::span<const glm::vec3> velocities;
};

// A picture to sample: an image from memory or a rendered picture; neither means plain white.
struct TextureRef {
    const Texture* image = nullptr;
    const RenderTexture* picture = nullptr;
};

// The graphics library behind the Renderer. The renderer decides what to draw and in which order;
// a device only draws. A null device draws nothing at all.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual bool isNull() const { return false; }
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Waits until everything asked for so far is drawn (benchmarks time whole frames with it).
    virtual void finish() {}

    // Later draws go to `target`, over all of it.
    virtual void bindTarget(const RenderTexture& target) = 0;
    // Later draws and clears touch only `rect` of the bound target (x, y, width, height in its
    // pixels from the bottom left), until the clip is lifted (nullopt) or another target is bound.
    virtual void setClip(std::optional<glm::ivec4> rect) = 0;
    virtual void clear(std::optional<Color> color, bool depth) = 0;
    virtual void setView(const ViewSetup& view) = 0;
    // One instanced call for the whole batch.
    virtual void drawMeshes(const MeshBatch& batch) = 0;
    virtual void drawWorldTriangles(std::span<const WorldVertex> vertices) = 0;
    // Drops that touch melt into one surface with an edge and a shine; depth-tested against what
    // is already drawn, at the drops' own depth.
    virtual void drawLiquid(const LiquidBatch& batch) { (void)batch; }
    // Readies what drawing `material`'s liquid into the bound target with the state drawLiquid
    // uses needs, drawing no pixel, so that its first real draw costs what later ones do.
    virtual void prepareLiquid(const Material& material) { (void)material; }
    virtual void drawScreenTriangles(std::span<const ScreenVertex> vertices, TextureRef texture) = 0;
    // Screen triangles that sample `layer`, a picture whose colours are already multiplied by
    // its alpha, as blended screen triangles leave them in a picture cleared to transparent black.
    // An `opaque` layer is known to hide everything under the triangles, and is copied unblended.
    virtual void drawLayer(std::span<const ScreenVertex> vertices, const RenderTexture& layer, bool opaque) = 0;
    // Draws `source` over all of `destination`, averaging the taps at `texelOffsets` (source pixels).
    virtual void blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                      std::span<const glm::vec2> texelOffsets) = 0;
    // What `target` holds now, rows from the top; nothing on a device that does not draw.
    virtual std::shared_ptr<Texture> readPixels(const RenderTexture& target) = 0;
};

// Draws nothing: headless runs that need no pixels.
std::unique_ptr<RenderDevice> makeNullRenderDevice();
// Draws with OpenGL 3.3 core (shaders that OpenGL ES 3.0 also takes). Needs a current context;
// throws RenderError when the context cannot do it.
std::unique_ptr<RenderDevice> makeGlRenderDevice();

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
