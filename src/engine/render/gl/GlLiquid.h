#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/CellRects.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// Draws liquid as one surface per material: every drop adds a soft round sprite to a field
// picture at half the target's resolution (summed and smoothed on the processor, with how far
// below the liquid's top each pixel lies beside it), then the target gets the surface wherever
// the field passes a threshold. Two drops that touch make one blob, a line of
// falling drops a stream. Each surface drawn in a frame has a field picture of its own: the
// software rasteriser would otherwise have to finish everything drawn so far before the next
// surface could change the picture.
class LiquidPass {
public:
    LiquidPass();
    ~LiquidPass();
    LiquidPass(const LiquidPass&) = delete;
    LiquidPass& operator=(const LiquidPass&) = delete;

    struct Target {
        unsigned framebuffer;  // drawn into afterwards again
        int width, height;
        // Where the picture starts in the frame buffer: not at its corner for the window's own
        // frame buffer when the picture is letterboxed in it.
        int x = 0, y = 0;
    };
    // A new frame: the field pictures can be drawn into again.
    void beginFrame() { fieldsUsed_ = 0; }
    // Leaves `target` bound with the device's usual blend function.
    void draw(const LiquidBatch& batch, const Target& target, const glm::mat4& view,
              const glm::mat4& viewProjection);
    // Readies the surface of `material` for `target` with the state draw uses, drawing no pixel:
    // the software rasteriser builds its code for a program and state on first use, which would
    // otherwise make the first frame with liquid slow. Leaves `target` bound as draw does.
    void prepare(const Material& material, const Target& target);

    // How far a drop's sprite reaches, in drop radii, and the field value the surface starts at.
    // With these, two drops whose centres are three radii apart still join.
    static constexpr float kReach = 2.0f;
    static constexpr float kThreshold = 0.33f;
    // A moving drop draws out behind it over the way it went in this time.
    static constexpr float kTrailSeconds = 0.045f;
    // The field is smoothed with a box reaching this many drop radii, so a pile's top reads as one
    // level surface rather than a row of bumps.
    static constexpr float kSmoothing = 1.4f;
    // Liquid this many drop radii below its top is drawn at its darkest.
    static constexpr float kDepthRadii = 8.0f;

private:
    // The surface program for one pattern, built the first time it is asked for.
    unsigned surfaceProgram(SurfacePattern pattern);
    struct Field;
    // Binds `target`, the surface program of `material` with its uniforms, the field picture and
    // the surface's vertices, with the blend and depth state the surface is drawn with.
    void useSurface(const Material& material, const Field& field, const Target& target,
                    const glm::mat4& viewProjection);
    // Field pixels from (x0, y0) up to, not including, (x1, y1).
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct Field {
        unsigned texture = 0;
        int width = 0, height = 0;
        PixelRect written;  // where the picture may be other than zero
        // The sprites and view it was last summed from: a pile at rest sums to the same picture
        // every frame, which is then neither summed nor sent again.
        std::vector<glm::vec3> corners;
        glm::mat4 viewProjection{0.0f};
    };
    // The next unused field picture of this frame, `width` x `height`, all zero outside `written`.
    Field& nextField(int width, int height);
    // Sums the sprites in `corners_` into `field`, over the pixels they reach and those the last
    // use left non-zero, and sends those to the picture.
    void splatField(Field& field, const glm::mat4& viewProjection);
    // The smoothing's box radius in field pixels, for the drops last summed.
    int smoothingRadius() const;
    // Blurs the `w` x `h` sums with a box of `radius` pixels.
    void boxBlur(int w, int h, int radius);
    // Fills `bytes_` with the `w` x `h` sums as field and depth.
    void writeFieldBytes(int w, int h);
    // Fills `cover_` with triangles over the cells of the right-up plane the sprites reach, each
    // sprite grown by `margin`.
    void coverSprites(float minR, float minU, float maxR, float maxU, glm::vec3 right, glm::vec3 up, glm::vec3 plane,
                      float margin);
    static constexpr float kMaxCells = 128.0f;  // along either side of the sprites' rectangle
    static constexpr size_t kMaxFields = 16;    // field pictures a frame, before they are reused

    std::array<unsigned, kPatternCount> surfacePrograms_{};
    unsigned surfaceVao_ = 0, surfaceVertices_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<CellRect> rects_;
    std::vector<glm::vec3> cover_;
    // Each drop's sprite as four corners in the world, (-1, -1), (1, -1), (-1, 1), (1, 1) across it.
    std::vector<glm::vec3> corners_;
    struct Sprite;
    std::vector<Sprite> sprites_;
    std::vector<float> sums_, blurred_, columns_;
    float dropPixels_ = 0.0f;  // the largest drop radius last summed, in field pixels
    std::vector<uint8_t> bytes_;
    std::vector<Field> fields_;
    size_t fieldsUsed_ = 0;
};

}  // namespace engine::gl
