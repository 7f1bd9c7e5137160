#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {

class Material;
template <class T>
class SchemaBuilder;

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Quad };
std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh);

// Draws a primitive mesh with a material, scaled by its object's transform.
class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    std::shared_ptr<Material> material;

    static void describe(SchemaBuilder<MeshRenderer>& s);
};

// A fading ribbon behind a moving object.
class TrailRenderer : public Component {
public:
    float time = 0.3f;  // seconds a point stays
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color color = Color::white();
    bool emitting = true;

    static void describe(SchemaBuilder<TrailRenderer>& s);
};

// Plays the procedural animation clips of a character: fired triggers switch the clip.
class Animator : public Component {
public:
    // The clip playing now ("Idle" until a trigger fires) and the seconds it has played.
    std::string currentClip = "Idle";
    float clipTime = 0.0f;

    void SetTrigger(const std::string& name);
    void onUpdate() override;
    static void describe(SchemaBuilder<Animator>& s);
};

}  // namespace engine
