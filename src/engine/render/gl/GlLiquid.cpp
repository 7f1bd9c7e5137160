#include "engine/render/gl/GlLiquid.h"

#include <algorithm>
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
    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glVertexAttribDivisor(0, 1);
    glGenBuffers(1, &velocities_);
    glBindBuffer(GL_ARRAY_BUFFER, velocities_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao_);
}

LiquidPass::~LiquidPass() {
    glDeleteProgram(fieldProgram_);
    glDeleteProgram(surfaceProgram_);
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &velocities_);
    GLuint arrays[] = {vao_, emptyVao_};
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

    // The rectangle the sprites cover, in the camera's right-up plane, and the drops' mean depth.
    const bool moving = batch.velocities.size() == batch.drops.size();
    float minR = std::numeric_limits<float>::max(), maxR = -minR, minU = minR, maxU = -minR;
    glm::vec3 mean(0.0f);
    auto cover = [&](float x, float y, float r) {
        minR = std::min(minR, x - r);
        maxR = std::max(maxR, x + r);
        minU = std::min(minU, y - r);
        maxU = std::max(maxU, y + r);
    };
    for (size_t i = 0; i < batch.drops.size(); ++i) {
        const glm::vec4& d = batch.drops[i];
        const glm::vec3 c(d);
        const float r = d.w * kReach, x = glm::dot(c, right), y = glm::dot(c, up);
        cover(x, y, r);
        if (moving) {
            // The far end of the drop's trail (as the field shader draws it out).
            const glm::vec2 motion(glm::dot(batch.velocities[i], right), glm::dot(batch.velocities[i], up));
            const float speed = glm::length(motion);
            if (speed > 1e-3f) {
                const glm::vec2 back = -motion / speed * std::min(speed * kTrailSeconds, 3.0f * r);
                cover(x + back.x, y + back.y, r);
            }
        }
        mean += c;
    }
    mean /= static_cast<float>(batch.drops.size());
    const glm::vec3 forward = glm::normalize(glm::cross(right, up));
    const glm::vec3 plane = forward * glm::dot(mean, forward);
    const glm::vec3 corners[4] = {plane + right * minR + up * minU, plane + right * maxR + up * minU,
                                  plane + right * minR + up * maxU, plane + right * maxR + up * maxU};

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
    glUniform3f(at(fieldProgram_, "uRight"), right.x, right.y, right.z);
    glUniform3f(at(fieldProgram_, "uUp"), up.x, up.y, up.z);
    glUniform1f(at(fieldProgram_, "uReach"), kReach);
    glUniform1f(at(fieldProgram_, "uTrailSeconds"), kTrailSeconds);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto bytes = static_cast<GLsizeiptr>(batch.drops.size_bytes());
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch.drops.data());
    // Drops without a speed stand still.
    if (!moving) still_.assign(batch.drops.size(), glm::vec3(0.0f));
    const std::span<const glm::vec3> velocities = moving ? batch.velocities : std::span<const glm::vec3>(still_);
    glBindBuffer(GL_ARRAY_BUFFER, velocities_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(velocities.size_bytes()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(velocities.size_bytes()), velocities.data());
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.drops.size()));

    // The surface, over the sprites' rectangle only, at the drops' depth.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(surfaceProgram_);
    glUniformMatrix4fv(at(surfaceProgram_, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(at(surfaceProgram_, "uCorners"), 4, &corners[0].x);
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
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

}  // namespace engine::gl
