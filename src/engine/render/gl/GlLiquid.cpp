#include "engine/render/gl/GlLiquid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/render/Material.h"
#include "engine/render/gl/CellRects.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {
namespace {

GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace

// A sprite in field pixels: its centre, the map from a pixel's offset to the sprite's local
// (-1..1) across it, and the pixels its parallelogram reaches.
struct LiquidPass::Sprite {
    glm::vec2 centre;
    glm::mat2 toLocal;
    PixelRect box;
};

LiquidPass::LiquidPass() {
    surfaceProgram(SurfacePattern::None);
    glGenVertexArrays(1, &surfaceVao_);
    glBindVertexArray(surfaceVao_);
    glGenBuffers(1, &surfaceVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, surfaceVertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    glBindVertexArray(0);
}

LiquidPass::~LiquidPass() {
    for (unsigned program : surfacePrograms_) glDeleteProgram(program);
    glDeleteBuffers(1, &surfaceVertices_);
    glDeleteVertexArrays(1, &surfaceVao_);
    for (Field& field : fields_) glDeleteTextures(1, &field.texture);
}

unsigned LiquidPass::surfaceProgram(SurfacePattern pattern) {
    unsigned& program = surfacePrograms_[static_cast<size_t>(pattern)];
    if (program == 0) {
        const ShaderOption options[] = {{"PATTERN", static_cast<int>(pattern)}};
        program = buildProgram(shaderSource("liquidSurface"), kContextHeader, options);
    }
    return program;
}

LiquidPass::Field& LiquidPass::nextField(int width, int height) {
    // A caller that never starts a frame still gets pictures, reused in turn.
    if (fieldsUsed_ == kMaxFields) fieldsUsed_ = 0;
    if (fieldsUsed_ == fields_.size()) fields_.emplace_back();
    Field& field = fields_[fieldsUsed_++];
    if (field.texture && field.width == width && field.height == height) return field;
    if (!field.texture) glGenTextures(1, &field.texture);
    glBindTexture(GL_TEXTURE_2D, field.texture);
    const std::vector<uint8_t> zeros(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    field.width = width;
    field.height = height;
    field.written = {};
    field.corners.clear();
    return field;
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
            corners_[i * 4 + static_cast<size_t>(k)] = c + right * offset.x + up * offset.y;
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

    // The field, summed on the processor: a few hundred thousand additions cost less than the
    // software rasteriser's setting-up of thousands of small sprites.
    Field& field = nextField(std::max(target.width / 2, 1), std::max(target.height / 2, 1));
    splatField(field, viewProjection);
    useSurface(material, field, target, viewProjection);
    const auto coverBytes = static_cast<GLsizeiptr>(cover_.size() * sizeof(glm::vec3));
    glBufferData(GL_ARRAY_BUFFER, coverBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, coverBytes, cover_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cover_.size()));
    glBindVertexArray(0);
}

void LiquidPass::prepare(const Material& material, const Target& target) {
    // The field picture the next draw into this target takes, so that it is made now too, and
    // handed back for that draw.
    const size_t used = fieldsUsed_;
    Field& field = nextField(std::max(target.width / 2, 1), std::max(target.height / 2, 1));
    fieldsUsed_ = used == kMaxFields ? 0 : used;
    useSurface(material, field, target, glm::mat4(1.0f));
    // One triangle with no area: the driver sets up everything the surface needs for this state
    // and draws no pixel.
    const glm::vec3 point(0.0f);
    const glm::vec3 nothing[3] = {point, point, point};
    glBufferData(GL_ARRAY_BUFFER, sizeof(nothing), nothing, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void LiquidPass::useSurface(const Material& material, const Field& field, const Target& target,
                            const glm::mat4& viewProjection) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // The surface, over the sprites' rectangle only, at the drops' depth.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.x, target.y, target.width, target.height);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    const unsigned program = surfaceProgram(material.pattern);
    glUseProgram(program);
    glUniformMatrix4fv(at(program, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform2f(at(program, "uTargetOrigin"), static_cast<float>(target.x), static_cast<float>(target.y));
    glUniform2f(at(program, "uTargetSize"), static_cast<float>(target.width),
                static_cast<float>(target.height));
    glUniform2f(at(program, "uFieldTexel"), 1.0f / static_cast<float>(field.width),
                1.0f / static_cast<float>(field.height));
    glUniform4f(at(program, "uColor"), material.color.r, material.color.g, material.color.b,
                material.color.a);
    glUniform1f(at(program, "uThreshold"), kThreshold);
    glUniform1i(at(program, "uField"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, field.texture);
    glBindVertexArray(surfaceVao_);
    glBindBuffer(GL_ARRAY_BUFFER, surfaceVertices_);
}

void LiquidPass::splatField(Field& field, const glm::mat4& viewProjection) {
    if (field.viewProjection == viewProjection && field.corners == corners_) return;
    field.viewProjection = viewProjection;
    field.corners = corners_;
    const int w = field.width, h = field.height;
    auto toPixels = [&](const glm::vec3& world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(w), (ndc.y * 0.5f + 0.5f) * static_cast<float>(h));
    };
    sprites_.clear();
    dropPixels_ = 0.0f;
    PixelRect reached{w, h, 0, 0};
    for (size_t i = 0; i + 3 < corners_.size(); i += 4) {
        const glm::vec2 p0 = toPixels(corners_[i]), p1 = toPixels(corners_[i + 1]);
        const glm::vec2 p2 = toPixels(corners_[i + 2]), p3 = toPixels(corners_[i + 3]);
        const glm::mat2 axes(0.5f * (p1 - p0), 0.5f * (p2 - p0));
        if (std::abs(glm::determinant(axes)) < 1e-6f) continue;
        const glm::vec2 lo = glm::min(glm::min(p0, p1), glm::min(p2, p3));
        const glm::vec2 hi = glm::max(glm::max(p0, p1), glm::max(p2, p3));
        const PixelRect box{std::max(0, static_cast<int>(std::floor(lo.x))), std::max(0, static_cast<int>(std::floor(lo.y))),
                            std::min(w, static_cast<int>(std::ceil(hi.x)) + 1), std::min(h, static_cast<int>(std::ceil(hi.y)) + 1)};
        if (box.empty()) continue;
        sprites_.push_back({0.25f * (p0 + p1 + p2 + p3), glm::inverse(axes), box});
        dropPixels_ = std::max(dropPixels_, 0.5f * glm::distance(p0, p2) / kReach);
        reached = {std::min(reached.x0, box.x0), std::min(reached.y0, box.y0), std::max(reached.x1, box.x1),
                   std::max(reached.y1, box.y1)};
    }
    if (reached.empty()) reached = {};
    // The smoothing spreads the field a little past the sprites.
    const int radius = smoothingRadius();
    if (!reached.empty())
        reached = {std::max(0, reached.x0 - radius), std::max(0, reached.y0 - radius),
                   std::min(w, reached.x1 + radius), std::min(h, reached.y1 + radius)};
    // The pixels to send: those reached now and those the picture's last use left non-zero.
    PixelRect send = reached;
    if (send.empty()) send = field.written;
    else if (!field.written.empty())
        send = {std::min(send.x0, field.written.x0), std::min(send.y0, field.written.y0),
                std::max(send.x1, field.written.x1), std::max(send.y1, field.written.y1)};
    field.written = reached;
    if (send.empty()) return;
    const int sw = send.x1 - send.x0, sh = send.y1 - send.y0;
    sums_.assign(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0.0f);
    for (const Sprite& sprite : sprites_) {
        // Along a row the local position moves by the map's first column a pixel; written as
        // start + step * n rather than summed, so the loop has no carried dependency and
        // vectorises.
        const glm::vec2 step = sprite.toLocal[0];
        for (int y = sprite.box.y0; y < sprite.box.y1; ++y) {
            const glm::vec2 start =
                sprite.toLocal * (glm::vec2(static_cast<float>(sprite.box.x0) + 0.5f, static_cast<float>(y) + 0.5f) -
                                  sprite.centre);
            float* out = &sums_[static_cast<size_t>(y - send.y0) * static_cast<size_t>(sw) +
                                static_cast<size_t>(sprite.box.x0 - send.x0)];
            const int n = sprite.box.x1 - sprite.box.x0;
            for (int k = 0; k < n; ++k) {
                const float lx = start.x + step.x * static_cast<float>(k);
                const float ly = start.y + step.y * static_cast<float>(k);
                const float inside = 1.0f - (lx * lx + ly * ly);
                // max(inside, 0) as arithmetic: a compare would keep the loop from vectorising.
                const float q = 0.5f * (inside + std::abs(inside));
                out[k] += q * q;
            }
        }
    }
    // The drops of a resting pile melt into one level top. One box is enough: each sprite is
    // already a smooth bump.
    boxBlur(sw, sh, radius);
    writeFieldBytes(sw, sh);
    glBindTexture(GL_TEXTURE_2D, field.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, send.x0, send.y0, sw, sh, GL_RG, GL_UNSIGNED_BYTE, bytes_.data());
}

int LiquidPass::smoothingRadius() const {
    return std::clamp(static_cast<int>(kSmoothing * dropPixels_ + 0.5f), 1, 8);
}

void LiquidPass::boxBlur(int w, int h, int radius) {
    // Along the rows into `blurred_`, then down the columns back into `sums_`, each with a
    // running sum; outside the rectangle the field is zero.
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    blurred_.resize(sums_.size());
    for (int y = 0; y < h; ++y) {
        const float* in = &sums_[static_cast<size_t>(y) * static_cast<size_t>(w)];
        float* out = &blurred_[static_cast<size_t>(y) * static_cast<size_t>(w)];
        float sum = 0.0f;
        for (int x = 0; x < std::min(radius, w); ++x) sum += in[x];
        for (int x = 0; x < w; ++x) {
            if (x + radius < w) sum += in[x + radius];
            out[x] = sum * scale;
            if (x - radius >= 0) sum -= in[x - radius];
        }
    }
    columns_.assign(static_cast<size_t>(w), 0.0f);
    auto addRow = [&](int y, float sign) {
        const float* row = &blurred_[static_cast<size_t>(y) * static_cast<size_t>(w)];
        for (int x = 0; x < w; ++x) columns_[static_cast<size_t>(x)] += sign * row[x];
    };
    for (int y = 0; y < std::min(radius, h); ++y) addRow(y, 1.0f);
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) addRow(y + radius, 1.0f);
        float* out = &sums_[static_cast<size_t>(y) * static_cast<size_t>(w)];
        for (int x = 0; x < w; ++x) out[x] = columns_[static_cast<size_t>(x)] * scale;
        if (y - radius >= 0) addRow(y - radius, -1.0f);
    }
}

void LiquidPass::writeFieldBytes(int w, int h) {
    // The field, and beside it how far below the liquid's top each pixel lies: counted down each
    // column from the last pixel outside the surface, in units of kDepthRadii drop radii.
    bytes_.resize(sums_.size() * 2);
    columns_.assign(static_cast<size_t>(w), 0.0f);
    const float perPixel = 1.0f / std::max(kDepthRadii * dropPixels_, 1.0f);
    for (int y = h - 1; y >= 0; --y) {  // the picture's rows run upwards
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const float f = std::min(sums_[row + static_cast<size_t>(x)], 1.0f);
            float& depth = columns_[static_cast<size_t>(x)];
            depth = f < kThreshold ? 0.0f : std::min(depth + perPixel, 1.0f);
            bytes_[2 * (row + static_cast<size_t>(x))] = static_cast<uint8_t>(f * 255.0f + 0.5f);
            bytes_[2 * (row + static_cast<size_t>(x)) + 1] = static_cast<uint8_t>(depth * 255.0f + 0.5f);
        }
    }
}

void LiquidPass::coverSprites(float minR, float minU, float maxR, float maxU, glm::vec3 right, glm::vec3 up,
                              glm::vec3 plane, float margin) {
    // Cells of a grid over the sprites' rectangle, marked where a sprite reaches; the marked cells
    // become a few quads. A stream across the screen costs its own area, not the area of the
    // rectangle around it.
    // A cell as wide as the widest sprite, so a sprite marks four cells or few more.
    float largest = 0.0f;
    for (size_t i = 0; i + 3 < corners_.size(); i += 4)
        largest = std::max(largest, glm::distance(corners_[i], corners_[i + 2]));
    const float width = maxR - minR, height = maxU - minU;
    const float cell = std::max({largest, width / kMaxCells, height / kMaxCells, 1e-4f});
    const int nx = std::max(1, static_cast<int>(std::ceil(width / cell)));
    const int ny = std::max(1, static_cast<int>(std::ceil(height / cell)));
    cells_.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0);
    for (size_t i = 0; i + 3 < corners_.size(); i += 4) {
        float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
        for (size_t k = i; k < i + 4; ++k) {
            const float x = glm::dot(corners_[k], right), y = glm::dot(corners_[k], up);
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
    cellRects(cells_, nx, ny, rects_);
    cover_.clear();
    auto at = [&](float x, float y) { return plane + right * x + up * y; };
    for (const CellRect& r : rects_) {
        const float x0 = minR + cell * static_cast<float>(r.x0),
                    x1 = std::min(maxR, minR + cell * static_cast<float>(r.x1));
        const float y0 = minU + cell * static_cast<float>(r.y0),
                    y1 = std::min(maxU, minU + cell * static_cast<float>(r.y1));
        const glm::vec3 a = at(x0, y0), b = at(x1, y0), c = at(x1, y1), d = at(x0, y1);
        cover_.insert(cover_.end(), {a, b, c, a, c, d});
    }
}

}  // namespace engine::gl
