/*
 * Draws a frame by visiting the live cameras in depth order and turning live components into
 * device calls. A camera's scene goes straight to its target, or through pooled pictures when live
 * image effects sit on its object; overlays come last, on the screen. Within a scene the order is
 * opaque batches, liquid, then blended things from far to near. The collecting lists in Scratch
 * are shared by the cameras and refilled for each, so a render must not start inside another.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// Pooled pictures unused for this many drawn frames are freed.
constexpr int kTemporaryIdleFrames = 30;
// Round shapes smaller than this on screen are drawn coarse: a drop a few pixels across looks the
// same with a fifth of the triangles, and triangles are most of what a frame of liquid costs.
constexpr float kCoarseBelowPixels = 20.0f;

bool isRound(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder;
}

bool drawsLayer(const Camera& camera, int layer) {
    // The range test comes first because shifting by 32 or more, or by a negative count, is
    // undefined. The mask is read as unsigned bits: a mask of 5 (binary 101) draws layers 0 and 2.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(camera.cullingMask) >> layer & 1u) != 0;
}

bool drawnBy(const Camera& camera, const GameObject& object) { return drawsLayer(camera, object.layer()); }

bool isTransparent(const Material& m) { return m.shader == "transparent"; }
bool isLiquid(const Material& m) { return m.shader == "liquid"; }

// Appends a ribbon that faces the camera. Recorded points that are still young enough, plus the
// object's present place, are each widened sideways, and each neighbouring pair is joined by two
// triangles. Fewer than two distinct points add nothing.
void addTrail(const TrailRenderer& trail, glm::vec3 cameraPosition, glm::vec3 cameraForward,
              bool orthographic, double now, std::vector<WorldVertex>& out) {
    struct Node {
        glm::vec3 position;
        float age;
    };
    std::vector<Node> nodes;
    nodes.reserve(trail.points().size() + 1);
    // The floor keeps the division by `span` below finite when the trail's time is zero.
    const float span = std::max(trail.time, 1e-4f);
    for (const auto& p : trail.points()) {
        // Subtracted in double and only then narrowed, so a long-running clock does not coarsen
        // the ages.
        const float age = static_cast<float>(now - p.time);
        if (age < span) nodes.push_back({p.position, age});
    }
    // The head of the ribbon, with age zero, ties it to the object even when no point was recorded
    // there yet.
    nodes.push_back({trail.transform().position(), 0.0f});
    // Points on top of each other (an object standing still) make no ribbon.
    std::vector<Node> distinct;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (i + 1 == nodes.size() || glm::distance(nodes[i].position, nodes[i + 1].position) >= 1e-5f)
            distinct.push_back(nodes[i]);
    nodes.swap(distinct);
    if (nodes.size() < 2) return;
    std::vector<std::pair<glm::vec3, glm::vec3>> edges;  // left and right edge of the ribbon
    std::vector<Color> colors;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // At the two ends the missing neighbour is the point itself, so the tangent there spans
        // one segment instead of two.
        const glm::vec3 prev = nodes[i == 0 ? 0 : i - 1].position;
        const glm::vec3 next = nodes[std::min(i + 1, nodes.size() - 1)].position;
        glm::vec3 tangent = next - prev;
        // Happens when the path doubles back: for points A, B, A the neighbours of B coincide and
        // their difference is zero.
        if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(1, 0, 0);
        // In an orthographic view the lines of sight are parallel, so one direction serves every
        // point.
        const glm::vec3 toCamera = orthographic ? -cameraForward : cameraPosition - nodes[i].position;
        glm::vec3 side = glm::cross(tangent, toCamera);
        // A ribbon running straight at the camera gives a zero cross product, and normalising that
        // would yield NaN.
        side = glm::length(side) < 1e-6f ? glm::vec3(0, 1, 0) : glm::normalize(side);
        // How far the point is through its life. With a span of 2 s and an age of 0.5 s, k is
        // 0.25: widths 0.4 to 0 give 0.3 here, so `half` is 0.15, and the alpha is multiplied by
        // 0.75.
        const float k = std::clamp(nodes[i].age / span, 0.0f, 1.0f);
        const float half = 0.5f * glm::mix(trail.startWidth, trail.endWidth, k);
        edges.emplace_back(nodes[i].position - side * half, nodes[i].position + side * half);
        Color c = trail.color;
        c.a *= 1.0f - k;
        colors.push_back(c);
    }
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const WorldVertex a{edges[i].first, colors[i]}, b{edges[i].second, colors[i]};
        const WorldVertex c{edges[i + 1].first, colors[i + 1]}, d{edges[i + 1].second, colors[i + 1]};
        out.insert(out.end(), {a, b, d, a, d, c});
    }
}

void addConfetti(const ParticleBurst& burst, std::vector<WorldVertex>& out) {
    for (const auto& p : burst.particles()) {
        const Color color = burst.colorOf(p);
        if (color.a <= 0.0f) continue;
        const glm::quat turn = glm::angleAxis(p.angle, p.axis);
        // Half the width and, below, half the height: a size of 0.25 gives a piece 0.25 wide and
        // 0.15 tall.
        const glm::vec3 u = turn * glm::vec3(0.5f * burst.size, 0, 0);
        const glm::vec3 v = turn * glm::vec3(0, 0.3f * burst.size, 0);
        const WorldVertex a{p.position - u - v, color}, b{p.position + u - v, color};
        const WorldVertex c{p.position + u + v, color}, d{p.position - u + v, color};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace

// Opaque copies that can go out in one call. The first four members are the key; two objects that
// differ in any of them need separate batches.
struct Renderer::Batch {
    PrimitiveMesh mesh;
    const Material* material;
    bool mirrored;
    bool coarse;
    std::vector<glm::mat4> models;
};

// One entry in the far-to-near list. Exactly one of `mesh`, `trail` and `burst` is set, and the
// drawing loop picks its path by testing them in that order. `model`, `mirrored` and `coarse`
// count only for a mesh.
struct Renderer::Transparent {
    float depth;  // along the camera's view, larger is farther
    const MeshRenderer* mesh = nullptr;
    glm::mat4 model{1.0f};
    bool mirrored = false;
    bool coarse = false;
    const TrailRenderer* trail = nullptr;
    const ParticleBurst* burst = nullptr;
    size_t order = 0;  // where it was found, for a steady order at equal depth
};

// What a frame's drawing collects, kept from frame to frame so that a steady frame allocates
// nothing: the lists are emptied, not freed, and a batch keeps the room its models took.
struct Renderer::Scratch {
    struct Liquid {
        const Material* material = nullptr;
        std::vector<glm::vec4> drops;
        std::vector<glm::vec3> velocities;
    };
    std::vector<Camera*> cameras;
    std::vector<ImageEffect*> effects;
    std::vector<Batch> batches;
    // How many batches the current scene uses. Those beyond it keep their room but also an old
    // material pointer, so they must not be read. `liquidCount` works the same way.
    size_t batchCount = 0;
    std::vector<Liquid> liquids;
    size_t liquidCount = 0;
    std::vector<Transparent> transparent;
    // Models of neighbouring transparent meshes waiting to go out in one call.
    std::vector<glm::mat4> run;
    std::vector<WorldVertex> triangles;
};

// The size given to the screen picture holds only until the first renderFrame, which sets it from
// the engine's screen.
Renderer::Renderer(std::unique_ptr<RenderDevice> device)
    : device_(std::move(device)), screen_(RenderTexture::makeScreen(540, 960)), scratch_(std::make_unique<Scratch>()) {
    if (!device_) throw std::invalid_argument("the renderer needs a render device");
}

Renderer::~Renderer() = default;

// Null when no engine runs, so callers have to test the result.
Renderer* Renderer::current() { return Engine::exists() ? Engine::current().system<Renderer>() : nullptr; }

// Overlays are drawn in the order they were added, and adding one twice has no effect. Only the
// address is kept, so an overlay must be removed before it is destroyed.
void Renderer::addOverlay(RenderOverlay& overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
        overlays_.push_back(&overlay);
}

void Renderer::removeOverlay(RenderOverlay& overlay) { std::erase(overlays_, &overlay); }

void Renderer::render() {
    if (drawing()) renderFrame();
}

void Renderer::renderFrame() {
    stats_ = {};
    const Screen& s = Engine::current().screen();
    // A picture needs at least one pixel a side, even when the screen reports zero.
    screen_->resizeScreen(std::max(s.width(), 1), std::max(s.height(), 1));
    screen_->placeScreen(s.x(), s.y(), s.windowWidth(), s.windowHeight());
    device_->beginFrame();

    std::vector<Camera*>& cameras = scratch_->cameras;
    // A copy, so that sorting leaves the order of the live list alone. The sort is stable: cameras
    // of equal depth draw in the order they went live.
    cameras.assign(Camera::live().begin(), Camera::live().end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Under a page that hides the whole screen, the cameras that draw to it would draw for nothing.
    for (RenderOverlay* overlay : overlays_) stats_.sceneHidden |= overlay->coversScreen(*screen_);
    // Cameras with a target texture still draw, since their pictures do not go to the covered
    // screen.
    if (stats_.sceneHidden) std::erase_if(cameras, [](const Camera* c) { return !c->targetTexture; });
    // With no camera the screen shows black rather than whatever the last frame left (a page
    // that covers it paints every pixel anyway).
    bool screenCleared = stats_.sceneHidden;
    for (Camera* camera : cameras) screenCleared |= !camera->targetTexture;
    if (!screenCleared) {
        device_->bindTarget(*screen_);
        device_->clear(Color::black(), true);
    }
    for (Camera* camera : cameras) drawCamera(*camera);
    // The last camera or effect may have left another picture bound, so the screen is bound again
    // for the overlays.
    device_->bindTarget(*screen_);
    for (RenderOverlay* overlay : overlays_) overlay->drawOverlay(*device_, *screen_);
    device_->endFrame();

    // Ages the pool once a drawn frame. Pictures in use are skipped; an idle one is freed when its
    // count reaches 31, and being taken or given back sets the count to zero.
    for (auto it = temporaries_.begin(); it != temporaries_.end();) {
        if (!it->inUse && ++it->idleFrames > kTemporaryIdleFrames) it = temporaries_.erase(it);
        else ++it;
    }
}

// Draws one camera into its target texture or the screen. Only live effects are collected, so with
// none live the scene is drawn there directly and no temporary is taken.
void Renderer::drawCamera(Camera& camera) {
    ++stats_.cameras;
    const RenderTexture& target = camera.targetTexture ? *camera.targetTexture : *screen_;
    std::vector<ImageEffect*>& effects = scratch_->effects;
    effects.clear();
    for (const auto& c : camera.gameObject().components())
        if (auto* effect = dynamic_cast<ImageEffect*>(c.get()); effect && effect->isLive())
            effects.push_back(effect);
    if (effects.empty()) {
        drawScene(camera, target);
        return;
    }
    // Has the target's size, and a depth buffer because the scene itself is drawn into it; the
    // pictures between effects do without one.
    const RenderTexture& drawn = getTemporary(target.width(), target.height(), true);
    // A camera that draws over earlier ones hands the effects the whole picture.
    if (!camera.clearColor) device_->blit(target, drawn, nullptr, {});
    drawScene(camera, drawn);
    runEffects(camera, effects, drawn, target);
    releaseTemporary(drawn);
}

// Passes the picture along the chain, each effect reading what the one before wrote. With three
// effects it goes from `drawn` to T1, to T2, to `destination`; T1 is given back after the second
// effect and T2 after the third. `drawn` stays the caller's to release.
void Renderer::runEffects(const Camera& camera, const std::vector<ImageEffect*>& effects,
                          const RenderTexture& drawn, const RenderTexture& destination) {
    const RenderTexture* source = &drawn;
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        const RenderTexture& out = last ? destination : getTemporary(drawn.width(), drawn.height(), false);
        try {
            effects[i]->onRenderImage(*source, out);
        } catch (const std::exception& e) {
            platform::log::error("image effect " + effects[i]->typeName() + " on '" +
                                 camera.gameObject().path() + "' failed: " + e.what());
            // A failed effect is replaced by a plain copy, so the chain continues and the
            // destination still gets a picture.
            device_->blit(*source, out, nullptr, {});
        }
        ++stats_.effects;
        // Released only after the effect has read it. Earlier, getTemporary could hand the same
        // picture out as the output.
        if (source != &drawn) releaseTemporary(*source);
        source = &out;
    }
}

// Only queues the request; drawScene carries it out with the first camera that draws `layer`,
// because the device needs the real target and state. Null and non-liquid materials are ignored,
// and a pair already waiting is not queued twice. The shared pointer keeps the material alive
// until then.
void Renderer::prepareLiquid(std::shared_ptr<const Material> material, int layer) {
    if (!material || !isLiquid(*material)) return;
    const bool queued = std::any_of(toPrepare_.begin(), toPrepare_.end(), [&](const ToPrepare& p) {
        return p.material == material && p.layer == layer;
    });
    if (!queued) toPrepare_.push_back({std::move(material), layer});
}

// Collects everything this camera sees in one pass over the live lists, then draws it in the order
// opaque, liquid, blended. The collected entries hold plain pointers to components and materials,
// so nothing may be destroyed before it returns.
void Renderer::drawScene(Camera& camera, const RenderTexture& target) {
    device_->bindTarget(target);
    // Depth is cleared even when colour is kept, so a camera drawn over an earlier one is not
    // hidden by that one's shapes.
    device_->clear(camera.clearColor ? std::optional<Color>(camera.backgroundColor) : std::nullopt, true);

    ViewSetup view;
    view.view = camera.viewMatrix();
    view.projection = camera.projectionMatrix();
    view.cameraPosition = camera.transform().position();
    if (const Light* light = Light::first()) {
        view.lightDirection = light->direction();
        // Intensity is folded into the colour, as the device receives no separate value for it.
        // Without a light, colour and ambient keep the defaults of ViewSetup.
        view.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                           light->color.b * light->intensity, 1.0f};
        view.ambient = light->ambient;
    } else {
        view.lightDirection = Light::defaultDirection();
    }
    device_->setView(view);

    const glm::vec3 forward = camera.transform().rotation() * glm::vec3(0, 0, 1);
    // Distance along the view direction, not from the camera's position; it is negative behind the
    // camera.
    auto depthOf = [&](glm::vec3 p) { return glm::dot(p - view.cameraPosition, forward); };
    // Screen pixels a unit spans at a depth.
    const float targetHeight = static_cast<float>(target.height());
    const float tanHalfFov = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Estimates height in pixels from the largest scale. With a 60 degree view on a target 1080
    // high, a sphere of size 0.2 at depth 10 spans about 18.7 pixels and is coarse; at depth 9 it
    // spans about 20.8 and is not.
    auto coarse = [&](PrimitiveMesh mesh, const glm::mat4& model, float depth) {
        if (!isRound(mesh)) return false;
        const float size = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                     glm::length(glm::vec3(model[2]))});
        // Depth does not change the size here: size 0.1 on a target 1000 high with
        // orthographicSize 5 spans 10 pixels.
        if (camera.orthographic)
            return size * targetHeight / (2.0f * camera.orthographicSize) < kCoarseBelowPixels;
        // At or behind the near plane the division below could be by zero or give a negative size,
        // which would wrongly count as small.
        if (depth <= camera.nearClipPlane) return false;
        return size * targetHeight / (2.0f * tanHalfFov * depth) < kCoarseBelowPixels;
    };

    Scratch& scratch = *scratch_;
    std::vector<Batch>& batches = scratch.batches;
    // Only the batches the previous scene used can hold models. Clearing keeps their capacity.
    for (size_t i = 0; i < scratch.batchCount; ++i) batches[i].models.clear();
    scratch.batchCount = 0;
    std::vector<Scratch::Liquid>& liquids = scratch.liquids;
    for (size_t i = 0; i < scratch.liquidCount; ++i) {
        liquids[i].drops.clear();
        liquids[i].velocities.clear();
    }
    scratch.liquidCount = 0;
    std::vector<Transparent>& transparent = scratch.transparent;
    transparent.clear();
    Batch* last = nullptr;
    // Drops come in long runs under one parent: its place in the world is worked out once a run,
    // not once a drop.
    const Transform* lastParent = nullptr;
    glm::mat4 parentToWorld(1.0f);
    for (const MeshRenderer* r : MeshRenderer::live()) {
        const Material* material = r->material.get();
        if (!material || !drawnBy(camera, r->gameObject())) continue;
        const Transform* parent = r->transform().parent();
        // An object without a parent leaves the cached matrix in place, so a run broken by one can
        // continue. This relies on no parent moving during the loop.
        if (parent && parent != lastParent) {
            lastParent = parent;
            parentToWorld = parent->localToWorld();
        }
        const glm::mat4 model =
            parent ? parentToWorld * r->transform().localMatrix() : r->transform().localMatrix();
        if (isLiquid(*material)) {
            // A drop is a sphere of diameter 1 before scaling.
            const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                                  glm::length(glm::vec3(model[2]))});
            // The search ends at the entries in use; those after it may still carry a material
            // pointer from an earlier scene.
            const auto used = liquids.begin() + static_cast<std::ptrdiff_t>(scratch.liquidCount);
            auto it = std::find_if(liquids.begin(), used, [&](const Scratch::Liquid& l) { return l.material == material; });
            if (it == used) {
                if (scratch.liquidCount == liquids.size()) liquids.emplace_back();
                // Taken afresh, since emplace_back may have moved the elements.
                it = liquids.begin() + static_cast<std::ptrdiff_t>(scratch.liquidCount++);
                it->material = material;
            }
            it->drops.emplace_back(glm::vec3(model[3]), radius);
            const Rigidbody* body = r->body();
            // Pushed even without a body, so that `velocities` stays as long as `drops` and the
            // two match by index.
            it->velocities.push_back(body ? body->velocity() : glm::vec3(0.0f));
            continue;
        }
        // An odd number of negative scales flips the winding: (-1, 1, 1) has determinant -1 and is
        // mirrored, (-1, -1, 1) has 1 and is not.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const float depth = depthOf(glm::vec3(model[3]));
        const bool small = coarse(r->mesh, model, depth);
        if (isTransparent(*material)) {
            // Kept out of the batches because blending needs depth order across materials.
            Transparent t{depth};
            t.mesh = r;
            t.model = model;
            t.mirrored = mirrored;
            t.coarse = small;
            transparent.push_back(t);
            continue;
        }
        // Drops come in long runs of one material: try the last batch before searching.
        auto same = [&](const Batch& b) {
            // Materials are compared by address, so two separate objects with equal contents make
            // two batches.
            return b.mesh == r->mesh && b.material == material && b.mirrored == mirrored && b.coarse == small;
        };
        if (!last || !same(*last)) {
            last = nullptr;
            for (size_t i = 0; i < scratch.batchCount; ++i)
                if (same(batches[i])) last = &batches[i];
            if (!last) {
                // Growing may move the batches, which is harmless because `last` is null here and
                // is set again just below.
                if (scratch.batchCount == batches.size()) batches.emplace_back();
                last = &batches[scratch.batchCount++];
                last->mesh = r->mesh;
                last->material = material;
                last->mirrored = mirrored;
                last->coarse = small;
            }
        }
        last->models.push_back(model);
    }
    for (const TrailRenderer* trail : TrailRenderer::live()) {
        if (!drawnBy(camera, trail->gameObject())) continue;
        // A trail is sorted as a whole by where its object is now, and a burst likewise, however
        // far their triangles spread.
        Transparent t{depthOf(trail->transform().position())};
        t.trail = trail;
        transparent.push_back(t);
    }
    for (const ParticleBurst* burst : ParticleBurst::live()) {
        if (!burst->isPlaying() || !drawnBy(camera, burst->gameObject())) continue;
        Transparent t{depthOf(burst->transform().position())};
        t.burst = burst;
        transparent.push_back(t);
    }

    for (size_t i = 0; i < scratch.batchCount; ++i) {
        const Batch& b = batches[i];
        device_->drawMeshes({b.mesh, b.material, b.models, b.mirrored, b.coarse});
        ++stats_.meshCalls;
        // Added up over the frame's cameras; renderFrame resets the figures.
        stats_.meshInstances += b.models.size();
    }
    // Liquid after the solid shapes (which hide it where they are nearer) and before the glass
    // that holds it. A liquid about to appear is readied here, in the same target and state.
    std::erase_if(toPrepare_, [&](const ToPrepare& p) {
        // A layer this camera does not draw leaves the request queued for another camera or a
        // later frame.
        if (!drawsLayer(camera, p.layer)) return false;
        device_->prepareLiquid(*p.material);
        return true;
    });
    for (size_t i = 0; i < scratch.liquidCount; ++i) {
        const Scratch::Liquid& liquid = liquids[i];
        device_->drawLiquid({liquid.material, liquid.drops, liquid.velocities});
        ++stats_.liquidCalls;
        stats_.liquidDrops += liquid.drops.size();
    }

    // Far to near, so nearer glass blends over what is behind it; at the same depth, in the order
    // they were found (a sort that needs no buffer of its own).
    for (size_t i = 0; i < transparent.size(); ++i) transparent[i].order = i;
    std::sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    const double now = time::now();
    std::vector<glm::mat4>& run = scratch.run;
    run.clear();
    std::vector<WorldVertex>& triangles = scratch.triangles;
    for (size_t i = 0; i < transparent.size(); ++i) {
        const Transparent& t = transparent[i];
        if (t.mesh) {
            // The run grows until the next entry differs. In the order A, A, B that makes two
            // calls, with two models and one; a trail between two equal meshes also splits them,
            // which keeps the blending order.
            run.push_back(t.model);
            const Transparent* next = i + 1 < transparent.size() ? &transparent[i + 1] : nullptr;
            // Neighbours in depth order that share mesh and material still go in one call.
            if (next && next->mesh && next->mesh->mesh == t.mesh->mesh &&
                next->mesh->material == t.mesh->material && next->mirrored == t.mirrored &&
                next->coarse == t.coarse)
                continue;
            device_->drawMeshes({t.mesh->mesh, t.mesh->material.get(), run, t.mirrored, t.coarse});
            ++stats_.meshCalls;
            stats_.meshInstances += run.size();
            run.clear();
            continue;
        }
        triangles.clear();
        if (t.trail) addTrail(*t.trail, view.cameraPosition, forward, camera.orthographic, now, triangles);
        else addConfetti(*t.burst, triangles);
        // A trail with too few distinct points, or a burst whose pieces have all faded, needs no
        // call.
        if (triangles.empty()) continue;
        device_->drawWorldTriangles(triangles);
        ++stats_.worldTriangleCalls;
    }
}

// Returns what the screen picture holds at the time of the call, or null on a null device.
std::shared_ptr<Texture> Renderer::captureScreen() { return device_->readPixels(*screen_); }

// Reuses a free picture only if size and depth match exactly, otherwise adds one to the pool.
// Nothing is cleared, so a reused picture may still show its last use and the taker has to write
// all it will read.
const RenderTexture& Renderer::getTemporary(int width, int height, bool depth) {
    for (Temporary& t : temporaries_) {
        if (!t.inUse && t.texture->width() == width && t.texture->height() == height &&
            t.texture->hasDepth() == depth) {
            t.inUse = true;
            t.idleFrames = 0;
            return *t.texture;
        }
    }
    // The texture sits on the heap behind a unique_ptr, so the returned reference stays good even
    // if the pool moves its entries.
    Temporary& t =
        temporaries_.emplace_back(Temporary{std::make_unique<RenderTexture>(width, height, depth), true, 0});
    return *t.texture;
}

// Finds the picture by address and marks it free. It stays in the pool for reuse until renderFrame
// finds it idle too long, so the caller must not use the reference after this.
void Renderer::releaseTemporary(const RenderTexture& texture) {
    for (Temporary& t : temporaries_)
        if (t.texture.get() == &texture) {
            t.inUse = false;
            t.idleFrames = 0;
            return;
        }
    throw std::logic_error("a picture given back to the renderer did not come from its pool");
}

}  // namespace engine
