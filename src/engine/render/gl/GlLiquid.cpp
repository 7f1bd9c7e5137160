#include "engine/render/gl/GlLiquid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {
namespace {

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

LiquidPass::LiquidPass() {
    fieldProgram_ = buildProgram(shaderSource("liquidField"), kDesktopHeader);
    surfaceProgram_ = buildProgram(shaderSource("liquidSurface"), kDesktopHeader);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Corner), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<const void*>(offsetof(Corner, local)));
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);
    glGenVertexArrays(1, &surfaceVao_);
    glBindVertexArray(surfaceVao_);
    glGenBuffers(1, &surfaceVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, surfaceVertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

LiquidPass::~LiquidPass() {
    glDeleteProgram(fieldProgram_);
    glDeleteProgram(surfaceProgram_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &surfaceVertices_);
    GLuint arrays[] = {vao_, surfaceVao_};
    glDeleteVertexArrays(2, arrays);
    if (fieldFramebuffer_) glDeleteFramebuffers(1, &fieldFramebuffer_);
    if (fieldTexture_) glDeleteTextures(1, &fieldTexture_);
}

void LiquidPass::ensureField(int width, int height) {
    if (fieldTexture_ && width == fieldWidth_ && height == fieldHeight_) return;
    if (!fieldTexture_) glGenTextures(1, &fieldTexture_);
    if (!fieldFramebuffer_) glGenFramebuffers(1, &fieldFramebuffer_);
    glBindTexture(GL_TEXTURE_2D, fieldTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fieldFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fieldTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the graphics driver cannot draw the liquid's field picture of " + std::to_string(width) +
                          " x " + std::to_string(height));
    fieldWidth_ = width;
    fieldHeight_ = height;
}

void LiquidPass::draw(const LiquidBatch& batch, const Target& target, const glm::mat4& view,
                      const glm::mat4& viewProjection) {
    if (batch.drops.empty() || !batch.material) return;
    const Material& material = *batch.material;
    // The camera's right and up in the world, for sprites that face it.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);

    // Each drop's sprite, drawn out behind it along its motion on screen, and the rectangle
    // they all cover in the camera's right-up plane.
    const bool moving = batch.velocities.size() == batch.drops.size();
    float minR = std::numeric_limits<float>::max(), maxR = -minR, minU = minR, maxU = -minR;
    glm::vec3 mean(0.0f);
    corners_.resize(batch.drops.size() * 4);
    for (size_t i = 0; i < batch.drops.size(); ++i) {
        const glm::vec4& d = batch.drops[i];
        const glm::vec3 c(d);
        const float reach = d.w * kReach;
        glm::vec2 along(1.0f, 0.0f);
        float trail = 0.0f;
        if (moving) {
            const glm::vec2 motion(glm::dot(batch.velocities[i], right), glm::dot(batch.velocities[i], up));
            const float speed = glm::length(motion);
            if (speed > 1e-3f) {
                along = motion / speed;
                trail = std::min(speed * kTrailSeconds, 3.0f * reach);
            }
        }
        const glm::vec2 across(-along.y, along.x);
        const float x = glm::dot(c, right), y = glm::dot(c, up);
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 local(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f);
            const glm::vec2 offset = along * (local.x * (reach + 0.5f * trail) - 0.5f * trail) + across * local.y * reach;
            corners_[i * 4 + static_cast<size_t>(k)] = {c + right * offset.x + up * offset.y, local};
            minR = std::min(minR, x + offset.x);
            maxR = std::max(maxR, x + offset.x);
            minU = std::min(minU, y + offset.y);
            maxU = std::max(maxU, y + offset.y);
        }
        mean += c;
    }
    mean /= static_cast<float>(batch.drops.size());
    const glm::vec3 forward = glm::normalize(glm::cross(right, up));
    const glm::vec3 plane = forward * glm::dot(mean, forward);
    // The surface reaches a little past the sprites, where the smooth field picture blurs them:
    // three of the target's pixels, in world units at the drops' depth.
    const glm::vec4 p0 = viewProjection * glm::vec4(plane, 1.0f), p1 = viewProjection * glm::vec4(plane + up, 1.0f);
    const float pixelsPerUnit = std::abs(p1.y / p1.w - p0.y / p0.w) * 0.5f * static_cast<float>(target.height);
    const float margin = 3.0f / std::max(pixelsPerUnit, 1e-4f);
    coverSprites(minR - margin, minU - margin, maxR + margin, maxU + margin, right, up, plane, margin);

    // The field.
    ensureField(std::max(target.width / 2, 1), std::max(target.height / 2, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, fieldFramebuffer_);
    glViewport(0, 0, fieldWidth_, fieldHeight_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(fieldProgram_);
    glUniformMatrix4fv(at(fieldProgram_, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    // One plain draw of all the sprites: the software rasteriser pays per instance, not per corner.
    const size_t sprites = batch.drops.size();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    const auto bytes = static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, corners_.data());
    if (sprites > indexedSprites_) {
        std::vector<uint32_t> indices;
        indices.reserve(sprites * 6);
        for (uint32_t i = 0; i < sprites; ++i)
            for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) indices.push_back(i * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexedSprites_ = sprites;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    // The surface, over the sprites' rectangle only, at the drops' depth.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(surfaceProgram_);
    glUniformMatrix4fv(at(surfaceProgram_, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform2f(at(surfaceProgram_, "uTargetSize"), static_cast<float>(target.width),
                static_cast<float>(target.height));
    glUniform2f(at(surfaceProgram_, "uFieldTexel"), 1.0f / static_cast<float>(fieldWidth_),
                1.0f / static_cast<float>(fieldHeight_));
    glUniform4f(at(surfaceProgram_, "uColor"), material.color.r, material.color.g, material.color.b,
                material.color.a);
    glUniform1f(at(surfaceProgram_, "uThreshold"), kThreshold);
    glUniform1i(at(surfaceProgram_, "uPattern"), static_cast<GLint>(material.pattern));
    glUniform1i(at(surfaceProgram_, "uField"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fieldTexture_);
    glBindVertexArray(surfaceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, surfaceVertices_);
    const auto coverBytes = static_cast<GLsizeiptr>(cover_.size() * sizeof(glm::vec3));
    glBufferData(GL_ARRAY_BUFFER, coverBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, coverBytes, cover_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cover_.size()));
    glBindVertexArray(0);
}

void LiquidPass::coverSprites(float minR, float minU, float maxR, float maxU, glm::vec3 right, glm::vec3 up,
                              glm::vec3 plane, float margin) {
    // Cells of a grid over the sprites' rectangle, marked where a sprite reaches; each row's runs
    // of marked cells become one quad. A stream across the screen costs its own area, not the
    // area of the rectangle around it.
    // A cell as wide as the widest sprite, so a sprite marks four cells or few more.
    float largest = 0.0f;
    for (size_t i = 0; i + 3 < corners_.size(); i += 4)
        largest = std::max(largest, glm::distance(corners_[i].position, corners_[i + 2].position));
    const float width = maxR - minR, height = maxU - minU;
    const float cell = std::max({largest, width / kMaxCells, height / kMaxCells, 1e-4f});
    const int nx = std::max(1, static_cast<int>(std::ceil(width / cell)));
    const int ny = std::max(1, static_cast<int>(std::ceil(height / cell)));
    cells_.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0);
    for (size_t i = 0; i + 3 < corners_.size(); i += 4) {
        float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
        for (size_t k = i; k < i + 4; ++k) {
            const float x = glm::dot(corners_[k].position, right), y = glm::dot(corners_[k].position, up);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        const int cx0 = std::clamp(static_cast<int>((x0 - margin - minR) / cell), 0, nx - 1);
        const int cx1 = std::clamp(static_cast<int>((x1 + margin - minR) / cell), 0, nx - 1);
        const int cy0 = std::clamp(static_cast<int>((y0 - margin - minU) / cell), 0, ny - 1);
        const int cy1 = std::clamp(static_cast<int>((y1 + margin - minU) / cell), 0, ny - 1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) cells_[static_cast<size_t>(cy * nx + cx)] = 1;
    }
    cover_.clear();
    auto at = [&](float x, float y) { return plane + right * x + up * y; };
    for (int cy = 0; cy < ny; ++cy)
        for (int cx = 0; cx < nx;) {
            if (!cells_[static_cast<size_t>(cy * nx + cx)]) {
                ++cx;
                continue;
            }
            const int start = cx;
            while (cx < nx && cells_[static_cast<size_t>(cy * nx + cx)]) ++cx;
            const float x0 = minR + cell * start, x1 = std::min(maxR, minR + cell * cx);
            const float y0 = minU + cell * cy, y1 = std::min(maxU, minU + cell * (cy + 1));
            const glm::vec3 a = at(x0, y0), b = at(x1, y0), c = at(x1, y1), d = at(x0, y1);
            cover_.insert(cover_.end(), {a, b, c, a, c, d});
        }
}

}  // namespace engine::gl
