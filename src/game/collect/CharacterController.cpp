#include "game/collect/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"

int LiquidTypeOfTag(const std::string& tag) {
    if (tag.size() == 5 && tag.starts_with("Type") && tag[4] >= '1' && tag[4] <= '5') return tag[4] - '0';
    return 0;
}

void CharacterController::describe(engine::SchemaBuilder<CharacterController>& s) {
    s.field("CharacterMesh", &CharacterController::CharacterMesh)
        .field("BaseMesh", &CharacterController::BaseMesh)
        .field("TypeIndex", &CharacterController::TypeIndex);
}

void CharacterController::onStart() {
    IsAnimStarted = false;
    playerAnimator = gameObject().getComponent<engine::Animator>();
}

void CharacterController::SetIndex(const std::string& _tag) {
    if (const int type = LiquidTypeOfTag(_tag)) TypeIndex = type - 1;
    const GameManager* game = GameManager::Instance;
    if (!game) return;
    const auto index = static_cast<size_t>(TypeIndex);
    CharacterMaterial = game->CharacterMaterials[index];
    if (CharacterMaterial) CharacterMaterial->color = engine::Color::white();
    if (CharacterMesh) CharacterMesh->material = CharacterMaterial;
    BaseMaterial = game->BaseMaterials[index];
    if (BaseMaterial) BaseMaterial->color = game->TypeColors[index];
    if (BaseMesh) BaseMesh->material = BaseMaterial;
}

void CharacterController::ChangeColor(const std::string& LiquidTag) {
    const int type = LiquidTypeOfTag(LiquidTag);
    if (!type || !GameManager::Instance) return;
    float* counts[] = {&Type1_CollectedCount, &Type2_CollectedCount, &Type3_CollectedCount, &Type4_CollectedCount,
                       &Type5_CollectedCount};
    float& count = *counts[type - 1];
    count += 1.0f;
    const GameManager& game = *GameManager::Instance;
    // A liquid with no batch (a pipe alone) has a total of 0: show the full colour rather than
    // dividing by zero into a colour that cannot be drawn.
    const int total = game.TypeTotalCount(type);
    ratio = total > 0 ? count / static_cast<float>(total) : 1.0f;
    const engine::Color& c = game.TypeColors[static_cast<size_t>(type - 1)];
    // From white at ratio 0 to the type's colour at 1, and past it beyond 1.
    auto blend = [this](float channel) { return (255.0f - ratio * (255.0f - channel * 255.0f)) / 255.0f; };
    redColorcount = blend(c.r);
    greenColorCount = blend(c.g);
    blueColorCount = blend(c.b);
    newColor = engine::Color{redColorcount, greenColorCount, blueColorCount, 1.0f};
    if (CharacterMaterial) CharacterMaterial->color = newColor;
}

void CharacterController::FireDance() {
    const int which = engine::Engine::current().random().range(1, 2);
    if (playerAnimator) playerAnimator->SetTrigger("Dance_" + std::to_string(which));
}

void CharacterController::FireSad() {
    if (playerAnimator) playerAnimator->SetTrigger("Sad");
}

void CharacterController::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.other || !collision.other->getComponent<LiquidDropHandler>()) return;
    if (auto* trail = collision.other->getComponent<engine::TrailRenderer>()) trail->setEnabled(false);
}
