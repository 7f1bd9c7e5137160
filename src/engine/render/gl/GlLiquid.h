#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderDevice.h"

namespace engine::gl {

// Draws liquid as one surface per material: every drop adds a soft round sprite to a field
// picture at half the target's resolution, then the target gets the surface wherever the field
// passes a threshold. Two drops that touch make one blob, a line of falling drops a stream.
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
    void ensureField(int width, int height);
    // Fills `cover_` with triangles over the cells of the right-up plane the sprites reach, each
    // sprite grown by `margin`.
    void coverSprites(float minR, float minU, float maxR, float maxU, glm::vec3 right, glm::vec3 up, glm::vec3 plane,
                      float margin);
    static constexpr float kMaxCells = 128.0f;  // along either side of the sprites' rectangle

    unsigned fieldProgram_ = 0, surfaceProgram_ = 0;
    struct Corner {
        glm::vec3 position;
        glm::vec2 local;
    };
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0, surfaceVao_ = 0, surfaceVertices_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<glm::vec3> cover_;
    size_t indexedSprites_ = 0;
    std::vector<Corner> corners_;
    unsigned fieldFramebuffer_ = 0, fieldTexture_ = 0;
    int fieldWidth_ = 0, fieldHeight_ = 0;
};

}  // namespace engine::gl
