/*
 * A render device that accepts the renderer's calls and draws nothing, for runs without pixels.
 * Calls it does not override, such as beginFrame and drawLiquid, already do nothing in
 * RenderDevice.
 */
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class NullRenderDevice final : public RenderDevice {
public:
    bool isNull() const override { return true; }
    void bindTarget(const RenderTexture&) override {}
    void setClip(std::optional<glm::ivec4>) override {}
    void clear(std::optional<Color>, bool) override {}
    void setView(const ViewSetup&) override {}
    void drawMeshes(const MeshBatch&) override {}
    void drawWorldTriangles(std::span<const WorldVertex>) override {}
    void drawScreenTriangles(std::span<const ScreenVertex>, TextureRef) override {}
    void drawLayer(std::span<const ScreenVertex>, const RenderTexture&, bool) override {}
    void blit(const RenderTexture&, const RenderTexture&, const Material*,
              std::span<const glm::vec2>) override {}
    // There are no pixels to return, so callers must expect null; Renderer::captureScreen passes
    // it straight on.
    std::shared_ptr<Texture> readPixels(const RenderTexture&) override { return nullptr; }
};

}  // namespace

std::unique_ptr<RenderDevice> makeNullRenderDevice() { return std::make_unique<NullRenderDevice>(); }

}  // namespace engine
