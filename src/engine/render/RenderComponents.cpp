#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
constexpr EnumEntry<PrimitiveMesh> kMeshes[] = {{"Cube", PrimitiveMesh::Cube},
                                                {"Sphere", PrimitiveMesh::Sphere},
                                                {"Capsule", PrimitiveMesh::Capsule},
                                                {"Cylinder", PrimitiveMesh::Cylinder},
                                                {"Quad", PrimitiveMesh::Quad}};
}  // namespace

std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh) { return kMeshes; }

void MeshRenderer::describe(SchemaBuilder<MeshRenderer>& s) {
    s.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
}

void TrailRenderer::describe(SchemaBuilder<TrailRenderer>& s) {
    s.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("color", &TrailRenderer::color)
        .field("emitting", &TrailRenderer::emitting);
}

void Animator::SetTrigger(const std::string& name) {
    currentClip = name;
    clipTime = 0.0f;
}

void Animator::onUpdate() { clipTime += time::deltaTime(); }

void Animator::describe(SchemaBuilder<Animator>& s) {
    s.field("currentClip", &Animator::currentClip).method("SetTrigger", &Animator::SetTrigger);
}

void registerRenderComponents() {
    registerComponent<Camera>("Camera");
    registerComponent<MeshRenderer>("MeshRenderer");
    registerComponent<TrailRenderer>("TrailRenderer");
    registerComponent<Animator>("Animator");
}

}  // namespace engine
