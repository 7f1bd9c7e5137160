#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class ImageEffect;
class Material;
class RenderTexture;
class Texture;

// Something drawn over every camera's picture on the screen, such as the UI.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void drawOverlay(RenderDevice& device, const RenderTexture& screen) = 0;
    // Asked before the cameras draw: true when this frame's overlay will cover all of `screen`
    // with opaque pixels (a full-screen page), so the cameras that draw to the screen need not.
    virtual bool coversScreen(const RenderTexture& screen) {
        (void)screen;
        return false;
    }
};

// The engine system that draws a frame: every live camera in rising depth order (opaque meshes
// batched by mesh and material into instanced calls, then transparent meshes, trails and confetti
// back to front), each camera's image effects, then the overlays.
class Renderer : public System {
public:
    explicit Renderer(std::unique_ptr<RenderDevice> device);
    ~Renderer() override;

    // The running engine's renderer, or null when it has none.
    static Renderer* current();

    RenderDevice& device() { return *device_; }
    // A renderer that is not drawing skips whole frames (headless runs draw only the frame they
    // photograph). A null device never draws.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_ && !device_->isNull(); }

    void addOverlay(RenderOverlay& overlay);
    void removeOverlay(RenderOverlay& overlay);

    void render() override;
    // Draws one frame now, whatever setDrawing says.
    void renderFrame();
    // The frame last drawn to the screen, rows from the top; null on a null device.
    std::shared_ptr<Texture> captureScreen();
    const RenderTexture& screen() const { return *screen_; }

    // A liquid material a level is about to draw on objects of `layer` (its drops appear over
    // the next frames): the next camera that draws that layer readies the liquid's surface in its
    // target, so the frame with the first drops is not slowed by the driver's first use of it.
    // Other materials are ignored.
    void prepareLiquid(std::shared_ptr<const Material> material, int layer);

    // Pooled pictures for image effects.
    const RenderTexture& getTemporary(int width, int height, bool depth);
    void releaseTemporary(const RenderTexture& texture);

    // What the last frame took, for tests and benchmarks.
    struct FrameStats {
        size_t cameras = 0;
        size_t meshCalls = 0;  // instanced mesh draw calls
        size_t meshInstances = 0;
        size_t worldTriangleCalls = 0;
        size_t liquidCalls = 0;  // one a liquid material
        size_t liquidDrops = 0;
        size_t effects = 0;
        bool sceneHidden = false;  // an overlay covered the screen, so no camera drew to it
    };
    const FrameStats& lastFrame() const { return stats_; }

private:
    struct Temporary {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
        int idleFrames = 0;
    };
    struct Batch;
    struct Transparent;
    struct Scratch;

    void drawCamera(Camera& camera);
    void drawScene(Camera& camera, const RenderTexture& target);
    void runEffects(const Camera& camera, const std::vector<ImageEffect*>& effects,
                    const RenderTexture& drawn, const RenderTexture& destination);

    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderTexture> screen_;
    std::vector<RenderOverlay*> overlays_;
    std::vector<Temporary> temporaries_;
    bool drawing_ = true;
    FrameStats stats_;
    std::unique_ptr<Scratch> scratch_;
    struct ToPrepare {
        std::shared_ptr<const Material> material;
        int layer = 0;
    };
    std::vector<ToPrepare> toPrepare_;
};

}  // namespace engine
