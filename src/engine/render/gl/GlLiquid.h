#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// Draws liquid as one surface per material: every drop adds a soft round sprite to a field
// picture at half the target's resolution (summed on the processor), then the target gets the
// surface wherever the field passes a threshold. Two drops that touch make one blob, a line of
// falling drops a stream.
class LiquidPass {
public:
    LiquidPass();
    ~LiquidPass();
    LiquidPass(const LiquidPass&) = delete;
    LiquidPass& operator=(const LiquidPass&) = delete;

    struct Target {
        unsigned framebuffer;  // drawn into afterwards again
        int width, height;
    };
    // Leaves `target` bound with the device's usual blend function.
    void draw(const LiquidBatch& batch, const Target& target, const glm::mat4& view,
              const glm::mat4& viewProjection);

    // How far a drop's sprite reaches, in drop radii, and the field value the surface starts at.
    // With these, two drops whose centres are three radii apart still join.
    static constexpr float kReach = 2.0f;
    static constexpr float kThreshold = 0.33f;
    // A moving drop draws out behind it over the way it went in this time.
    static constexpr float kTrailSeconds = 0.045f;

private:
    // The surface program for one pattern, built the first time it is asked for.
    unsigned surfaceProgram(SurfacePattern pattern);
    void ensureField(int width, int height);
    // Sums the sprites in `corners_` into `field_`, rows from the bottom.
    void splatField(const glm::mat4& viewProjection);
    // Fills `cover_` with triangles over the cells of the right-up plane the sprites reach, each
    // sprite grown by `margin`.
    void coverSprites(float minR, float minU, float maxR, float maxU, glm::vec3 right, glm::vec3 up, glm::vec3 plane,
                      float margin);
    static constexpr float kMaxCells = 128.0f;  // along either side of the sprites' rectangle

    std::array<unsigned, kPatternCount> surfacePrograms_{};
    unsigned surfaceVao_ = 0, surfaceVertices_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<glm::vec3> cover_;
    // Each drop's sprite as four corners in the world, (-1, -1), (1, -1), (-1, 1), (1, 1) across it.
    std::vector<glm::vec3> corners_;
    std::vector<float> sums_;
    std::vector<uint8_t> field_;
    unsigned fieldTexture_ = 0;
    int fieldWidth_ = 0, fieldHeight_ = 0;
};

}  // namespace engine::gl
