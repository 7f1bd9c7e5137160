#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {

class Material;
class Rigidbody;
template <class T>
class SchemaBuilder;

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Quad };
std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh);

// Draws a primitive mesh with a material, scaled by its object's transform. Renderers that share
// mesh and material are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    std::shared_ptr<Material> material;

    // The renderers that are live now (enabled, on shown objects).
    static const std::vector<MeshRenderer*>& live();
    // The body on the same object, whose motion a liquid drop draws out behind it: looked up
    // again only after the object's components change, so a frame of thousands of drops looks
    // up none.
    const Rigidbody* body() const;

    static void describe(SchemaBuilder<MeshRenderer>& s);
    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;

private:
    mutable const Rigidbody* body_ = nullptr;
    mutable unsigned bodyLookedUp_ = ~0u;  // the object's component changes at the last look-up
};

// A fading ribbon behind a moving object: the object's path over the last `time` seconds,
// `startWidth` wide at the object and `endWidth` at the tail, fading out along the way.
class TrailRenderer : public Component {
public:
    float time = 0.3f;  // seconds a point stays
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color color = Color::white();
    bool emitting = true;
    float minVertexDistance = 0.02f;  // world units the object moves before a new point

    struct Point {
        glm::vec3 position;
        double time;
    };
    // Oldest first; the object's current position is the head and is not stored.
    const std::deque<Point>& points() const { return points_; }
    // Forgets the path (an object put back at its start should not streak across the screen).
    void Clear();

    static const std::vector<TrailRenderer*>& live();

    static void describe(SchemaBuilder<TrailRenderer>& s);
    ~TrailRenderer() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    std::deque<Point> points_;
};

// Plays the procedural animation clips of a character: fired triggers switch the clip. The clips
// move the object's children about their resting pose and never touch the object's own
// transform, which physics or tweens may own.
//   Idle     gentle bob and breathing
//   Dance_1  hops while spinning about the vertical axis
//   Dance_2  sways from side to side with small bounces
//   Sad      droops (sinks, tilts forward, shrinks a little) and stays down, sighing
class Animator : public Component {
public:
    // The clip playing now ("Idle" until a trigger fires) and the seconds it has played.
    std::string currentClip = "Idle";
    float clipTime = 0.0f;
    float speed = 1.0f;      // time scale of every clip
    float amplitude = 0.1f;  // height of a hop, in the object's local units

    // Offset of one child from its resting pose, in the object's local space.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::vec3 eulerDegrees{0.0f};
        glm::vec3 scale{1.0f};
    };
    static std::span<const std::string_view> clipNames();
    static bool hasClip(std::string_view name);
    // The pose of a clip `seconds` into it; `amplitude` scales the moves. Unknown clips rest.
    static Pose evaluate(std::string_view clip, float seconds, float amplitude);

    void SetTrigger(const std::string& name);

    static void describe(SchemaBuilder<Animator>& s);
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    struct Rest {
        Ref<GameObject> child;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    void captureRestPoses();
    void apply(const Pose& pose);
    void restore();

    std::vector<Rest> rest_;
    // Cross-fade from the pose the last clip was in when the trigger fired.
    Pose fadeFrom_;
    float fadeLeft_ = 0.0f;
    Pose lastPose_;
};

}  // namespace engine
