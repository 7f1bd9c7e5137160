/*
 * Stands in for a graphics device by appending one record per clear, draw, blit or liquid
 * preparation to a public list. Binding a target and setting a clip add no record; they change the
 * current state, which is stamped on each record made afterwards. Tests run frames, then filter
 * the list by kind and compare the contents. Clearing the list between steps isolates the calls of
 * a single frame, and leaves the bound target and clip as they were.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace testing_support {

// A render device that draws nothing and writes down every call, for checking what the
// renderer asks for without a graphics driver.
class RecordingDevice final : public engine::RenderDevice {
public:
    // One record type serves all kinds of call. Fields that a kind does not fill keep their
    // defaults, so a null material on a "screen" record says nothing about the draw.
    struct Call {
        std::string kind;  // "clear", "meshes", "liquid", "prepare", "world", "screen", "blit", "layer"
        const engine::RenderTexture* target = nullptr;
        engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Cube;
        // Not owned: the address serves to tell materials apart, and may be followed only while
        // the material is alive.
        const engine::Material* material = nullptr;
        std::vector<glm::mat4> models;
        bool coarse = false;
        size_t vertices = 0;
        std::vector<engine::ScreenVertex> screenVertices;
        const engine::RenderTexture* source = nullptr;
        std::vector<glm::vec2> offsets;
        engine::TextureRef texture;
        bool opaque = false;  // layer: copied unblended
        std::optional<glm::ivec4> clip;  // the clip in force
        std::vector<glm::vec4> drops;  // liquid: centre and radius
        std::vector<glm::vec3> velocities;
    };
    std::vector<Call> calls;

    // The results point into `calls`, so clearing the list or recording another call can leave
    // them dangling. Fetch them again after running more frames.
    std::vector<const Call*> of(const std::string& kind) const {
        std::vector<const Call*> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(&c);
        return out;
    }

    void bindTarget(const engine::RenderTexture& target) override {
        bound_ = &target;
        // A clip does not carry over to the next target, so it has to be set after binding.
        clip_.reset();
    }
    void setClip(std::optional<glm::ivec4> rect) override { clip_ = rect; }
    void clear(std::optional<engine::Color>, bool) override { calls.push_back(call("clear")); }
    void setView(const engine::ViewSetup&) override {}
    void drawMeshes(const engine::MeshBatch& batch) override {
        Call c = call("meshes");
        c.mesh = batch.mesh;
        c.material = batch.material;
        c.coarse = batch.coarse;
        // Copied element by element, so the record stays readable after the caller reuses or frees
        // the batch's storage.
        c.models.assign(batch.models.begin(), batch.models.end());
        calls.push_back(std::move(c));
    }
    void drawLiquid(const engine::LiquidBatch& batch) override {
        Call c = call("liquid");
        c.material = batch.material;
        c.drops.assign(batch.drops.begin(), batch.drops.end());
        c.velocities.assign(batch.velocities.begin(), batch.velocities.end());
        calls.push_back(std::move(c));
    }
    void prepareLiquid(const engine::Material& material) override {
        Call c = call("prepare");
        c.material = &material;
        calls.push_back(std::move(c));
    }
    void drawWorldTriangles(std::span<const engine::WorldVertex> vertices) override {
        Call c = call("world");
        c.vertices = vertices.size();
        calls.push_back(std::move(c));
    }
    void drawScreenTriangles(std::span<const engine::ScreenVertex> vertices,
                             engine::TextureRef texture) override {
        Call c = call("screen");
        c.vertices = vertices.size();
        c.screenVertices.assign(vertices.begin(), vertices.end());
        c.texture = texture;
        calls.push_back(std::move(c));
    }
    void drawLayer(std::span<const engine::ScreenVertex> vertices, const engine::RenderTexture& layer,
                   bool opaque) override {
        Call c = call("layer");
        c.opaque = opaque;
        c.source = &layer;
        c.vertices = vertices.size();
        c.screenVertices.assign(vertices.begin(), vertices.end());
        calls.push_back(std::move(c));
    }
    void blit(const engine::RenderTexture& source, const engine::RenderTexture& destination,
              const engine::Material* material, std::span<const glm::vec2> offsets) override {
        Call c = call("blit");
        // Replaces the bound target that call() filled in, since a blit names its own destination.
        // The binding itself does not change.
        c.target = &destination;
        c.source = &source;
        c.material = material;
        c.offsets.assign(offsets.begin(), offsets.end());
        calls.push_back(std::move(c));
    }
    // There are no pixels to give back, so callers have to cope with null.
    std::shared_ptr<engine::Texture> readPixels(const engine::RenderTexture&) override { return nullptr; }

private:
    // Starts every record with the target and clip in force now; the caller adds the rest and
    // appends it.
    Call call(const char* kind) const {
        Call c;
        c.kind = kind;
        c.target = bound_;
        c.clip = clip_;
        return c;
    }
    const engine::RenderTexture* bound_ = nullptr;
    std::optional<glm::ivec4> clip_;
};

}  // namespace testing_support
