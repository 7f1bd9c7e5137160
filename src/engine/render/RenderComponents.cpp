/*
 * Describes the render components by field and method name, registers them, and keeps the list of
 * live mesh renderers. The describe functions bind each name to a member, and
 * registerRenderComponents registers the types under their own names. Mesh renderers enter their
 * LiveList when enabled and leave it when disabled or destroyed; the renderer walks that list to
 * draw.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LiveList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// These strings are the names the enum's values go by in text, so they are data rather than
// labels.
constexpr EnumEntry<PrimitiveMesh> kMeshes[] = {{"Cube", PrimitiveMesh::Cube},
                                                {"Sphere", PrimitiveMesh::Sphere},
                                                {"Capsule", PrimitiveMesh::Capsule},
                                                {"Cylinder", PrimitiveMesh::Cylinder},
                                                {"Quad", PrimitiveMesh::Quad}};
}  // namespace

// The argument only selects this overload by its type; its value is not used.
std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh) { return kMeshes; }

void MeshRenderer::describe(SchemaBuilder<MeshRenderer>& s) {
    s.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
}

// Returns the object's Rigidbody from a cache, since the renderer asks for each liquid drop it
// draws. The cache is refreshed when the object's componentChanges() differs from the value noted
// at the last lookup, or when the cached body is about to be destroyed. A null result is cached
// too, so an object without a body is not searched again until that value changes.
const Rigidbody* MeshRenderer::body() const {
    const GameObject& object = gameObject();
    if (bodyLookedUp_ != object.componentChanges() || (body_ && body_->destroyPending())) {
        body_ = object.getComponent<Rigidbody>();
        bodyLookedUp_ = object.componentChanges();
    }
    return body_;
}

const std::vector<MeshRenderer*>& MeshRenderer::live() { return LiveList<MeshRenderer>::items(); }
// Repeats what onDisable does. Erasing an entry that is already gone changes nothing, and leaving
// one behind would give the renderer a dangling pointer.
MeshRenderer::~MeshRenderer() { LiveList<MeshRenderer>::remove(this); }
void MeshRenderer::onEnable() { LiveList<MeshRenderer>::add(this); }
void MeshRenderer::onDisable() { LiveList<MeshRenderer>::remove(this); }

void TrailRenderer::describe(SchemaBuilder<TrailRenderer>& s) {
    s.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("color", &TrailRenderer::color)
        .field("emitting", &TrailRenderer::emitting)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .method("Clear", &TrailRenderer::Clear);
}

void Animator::describe(SchemaBuilder<Animator>& s) {
    s.field("currentClip", &Animator::currentClip)
        .field("speed", &Animator::speed)
        .field("amplitude", &Animator::amplitude)
        .method("SetTrigger", &Animator::SetTrigger);
}

// Only the settings and Play and Stop are described. The flying pieces and the emission counter
// are running state and are left out.
void ParticleBurst::describe(SchemaBuilder<ParticleBurst>& s) {
    s.field("emitOnEnable", &ParticleBurst::emitOnEnable)
        .field("count", &ParticleBurst::count)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("speed", &ParticleBurst::speed)
        .field("spreadAngle", &ParticleBurst::spreadAngle)
        .field("gravity", &ParticleBurst::gravity)
        .field("drag", &ParticleBurst::drag)
        .field("size", &ParticleBurst::size)
        .field("colors", &ParticleBurst::colors)
        .field("seed", &ParticleBurst::seed)
        .method("Play", &ParticleBurst::Play)
        .method("Stop", &ParticleBurst::Stop);
}

// The string is the name a type is registered under; it is separate from the C++ class name and
// has to be changed with care.
void registerRenderComponents() {
    registerComponent<Camera>("Camera");
    registerComponent<MeshRenderer>("MeshRenderer");
    registerComponent<TrailRenderer>("TrailRenderer");
    registerComponent<Animator>("Animator");
    registerComponent<Light>("Light");
    registerComponent<ParticleBurst>("ParticleBurst");
}

}  // namespace engine
