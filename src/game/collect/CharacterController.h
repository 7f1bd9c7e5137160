#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A character behind a collector: white at the start, filling with its type's colour.
class CharacterController : public engine::Component {
public:
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::MeshRenderer> CharacterMesh;
    engine::Ref<engine::MeshRenderer> BaseMesh;
    std::shared_ptr<engine::Material> CharacterMaterial;
    std::shared_ptr<engine::Material> BaseMaterial;
    int TypeIndex = 0;
    bool IsAnimStarted = false;
    float Type1_CollectedCount = 0, Type2_CollectedCount = 0, Type3_CollectedCount = 0, Type4_CollectedCount = 0,
          Type5_CollectedCount = 0;
    engine::Color newColor;
    float ratio = 0.0f;
    float redColorcount = 0.0f, greenColorCount = 0.0f, blueColorCount = 0.0f;

    // What the face shows.
    enum class Mood { Waiting, Filling, Dancing, Sad };
    Mood mood() const;

    void SetIndex(const std::string& _tag);
    // Paper confetti from just above the character.
    void Celebrate();
    void ChangeColor(const std::string& LiquidTag);
    // Fires "Dance_1" or "Dance_2", chosen at random each time.
    void FireDance();
    void FireSad();
    static void describe(engine::SchemaBuilder<CharacterController>& s);

    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    struct FacePart {
        engine::Ref<engine::GameObject> object;
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
    };
    void standClear();
    void showMood(Mood mood);
    FacePart mouth_, eyeWhites_[2], pupils_[2];
    double lastFilled_ = -1.0;
    engine::Ref<engine::GameObject> confetti_;
};

// The liquid type (1..5) a tag "Type1".."Type5" names, or 0.
int LiquidTypeOfTag(const std::string& tag);
