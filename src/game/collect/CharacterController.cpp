#include "game/collect/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderers.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "platform/log/Log.h"

int LiquidTypeOfTag(const std::string& tag) {
    if (tag.size() == 5 && tag.starts_with("Type") && tag[4] >= '1' && tag[4] <= '5') return tag[4] - '0';
    return 0;
}

void CharacterController::describe(engine::SchemaBuilder<CharacterController>& s) {
    s.field("CharacterMesh", &CharacterController::CharacterMesh)
        .field("BaseMesh", &CharacterController::BaseMesh)
        .field("TypeIndex", &CharacterController::TypeIndex);
}

namespace {
// How far in front of the liquid the character stands: the pile fills the cup behind it, so a
// full cup never hides it (the cup's glass front is still drawn over it).
constexpr float kInFrontOfLiquid = -0.35f;
// A drop counted this recently keeps the filling face on.
constexpr double kFillingFaceSeconds = 0.5;
constexpr const char* kOutlineMaterial = "materials/character_outline";
}  // namespace

void CharacterController::onStart() {
    IsAnimStarted = false;
    playerAnimator = gameObject().getComponent<engine::Animator>();
    standClear();
}

void CharacterController::standClear() {
    engine::Transform& t = transform();
    const glm::vec3 p = t.localPosition();
    t.setLocalPosition({p.x, p.y, kInFrontOfLiquid});
    // The base is the ground the character stands on: it stays put when the body hops, sways or
    // droops (tilted with the body it would read as a swollen puck).
    if (BaseMesh && gameObject().parent() && BaseMesh->gameObject().parent() == &gameObject())
        BaseMesh->gameObject().setParent(gameObject().parent(), true);
    if (!CharacterMesh) return;
    engine::GameObject& body = CharacterMesh->gameObject();
    auto part = [&](const char* name) {
        FacePart f;
        if (engine::GameObject* o = body.findChild(name)) {
            f.object = engine::Ref<engine::GameObject>(o);
            f.position = o->transform().localPosition();
            f.scale = o->transform().localScale();
        }
        return f;
    };
    mouth_ = part("Mouth");
    eyeWhites_[0] = part("EyeWhiteL");
    eyeWhites_[1] = part("EyeWhiteR");
    pupils_[0] = part("EyeL");
    pupils_[1] = part("EyeR");
    // A dark edge around the body, so a character filled with its colour still stands out from
    // the same colour in the cup.
    if (!body.findChild("Outline")) {
        engine::GameObject& outline = engine::Engine::current().createObject("Outline", &body);
        outline.transform().setLocalScale({1.1f, 1.08f, 1.1f});
        auto& look = outline.addComponent<engine::MeshRenderer>();
        look.mesh = CharacterMesh->mesh;
        try {
            look.material = engine::Engine::current().resources().load<engine::Material>(kOutlineMaterial);
        } catch (const engine::ResourceError& e) {
            platform::log::error(std::string("the character '") + gameObject().path() + "' has no outline: " + e.what());
        }
    }
}

CharacterController::Mood CharacterController::mood() const {
    if (playerAnimator && playerAnimator->currentClip == "Sad") return Mood::Sad;
    if (playerAnimator && playerAnimator->currentClip.starts_with("Dance")) return Mood::Dancing;
    if (lastFilled_ >= 0.0 && engine::time::now() - lastFilled_ < kFillingFaceSeconds) return Mood::Filling;
    return Mood::Waiting;
}

void CharacterController::onUpdate() { showMood(mood()); }

void CharacterController::showMood(Mood m) {
    // Each mood as a change to the resting face: mouth (width, height, drop) and eyes (how open,
    // where the pupils look).
    struct Face {
        glm::vec2 mouth;
        float mouthDrop;
        float eyesOpen;
        glm::vec2 look;
    };
    Face face{{1.0f, 1.0f}, 0.0f, 1.0f, {0.0f, 0.04f}};  // waiting: looks up at the liquid
    switch (m) {
        case Mood::Waiting: break;
        case Mood::Filling: face = {{0.6f, 2.6f}, 0.02f, 1.1f, {0.0f, 0.06f}}; break;   // an open "o"
        case Mood::Dancing: face = {{1.5f, 2.2f}, 0.0f, 0.35f, {0.0f, 0.0f}}; break;    // a wide grin, eyes squeezed
        case Mood::Sad: face = {{0.7f, 0.7f}, 0.1f, 0.55f, {0.0f, -0.08f}}; break;       // low, droopy
    }
    if (auto* o = mouth_.object.get()) {
        o->transform().setLocalScale(mouth_.scale * glm::vec3(face.mouth, 1.0f));
        o->transform().setLocalPosition(mouth_.position - glm::vec3(0, face.mouthDrop, 0));
    }
    for (const FacePart& e : eyeWhites_)
        if (auto* o = e.object.get()) o->transform().setLocalScale(e.scale * glm::vec3(1.0f, face.eyesOpen, 1.0f));
    for (const FacePart& p : pupils_)
        if (auto* o = p.object.get()) {
            o->transform().setLocalScale(p.scale * glm::vec3(1.0f, std::min(face.eyesOpen, 1.0f), 1.0f));
            o->transform().setLocalPosition(p.position + glm::vec3(face.look, 0.0f));
        }
}

void CharacterController::Celebrate() {
    if (!confetti_) {
        engine::GameObject& o = engine::Engine::current().createObject("Confetti", &gameObject());
        o.transform().setLocalPosition({0, 0.9f, -0.6f});
        auto& burst = o.addComponent<engine::ParticleBurst>();
        burst.emitOnEnable = false;
        burst.count = 70;
        burst.speed = 7.5f;
        burst.spreadAngle = 35.0f;
        burst.size = 0.22f;
        burst.Stop();  // it played once as it was made, before it was told not to
        confetti_ = engine::Ref<engine::GameObject>(&o);
    }
    if (auto* burst = confetti_->getComponent<engine::ParticleBurst>()) burst->Play();
}

void CharacterController::SetIndex(const std::string& _tag) {
    if (const int type = LiquidTypeOfTag(_tag)) TypeIndex = type - 1;
    const GameManager* game = GameManager::Instance;
    if (!game) return;
    const auto index = static_cast<size_t>(TypeIndex);
    CharacterMaterial = game->CharacterMaterials[index];
    BaseMaterial = game->BaseMaterials[index];
    if (CharacterMaterial) {
        CharacterMaterial->color = engine::Color::white();
        CharacterMaterial->pattern = engine::SurfacePattern::None;  // an empty body is plain white
    }
    if (CharacterMesh) CharacterMesh->material = CharacterMaterial;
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
    lastFilled_ = engine::time::now();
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
    if (CharacterMaterial) {
        CharacterMaterial->color = newColor;
        // As it fills it takes its liquid's marks too, so a full body tells its colour by shape.
        if (BaseMaterial) CharacterMaterial->pattern = BaseMaterial->pattern;
    }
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
