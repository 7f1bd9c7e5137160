/*
 * Runs the state machine of a 2D drop and spawns grids of such drops. SetState does the work of a
 * change: it sets gravity, restarts the drop's clock and swaps the visible image. After that
 * onUpdate stretches or lifts the drop according to its state and shrinks it until its lifetime is
 * over and it destroys itself. Touching lava sends a water drop through SetState once more, as
 * gas.
 */
#include "game/liquid/DynamicParticle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace {
using ST = DynamicParticle::STATES;
constexpr engine::EnumEntry<ST> kStates[] = {
    {"WATER", ST::WATER}, {"GAS", ST::GAS}, {"LAVA", ST::LAVA}, {"NONE", ST::NONE}};
}  // namespace

std::span<const engine::EnumEntry<DynamicParticle::STATES>> enumEntries(DynamicParticle::STATES) { return kStates; }

void DynamicParticle::describe(engine::SchemaBuilder<DynamicParticle>& s) {
    s.field("currentState", &DynamicParticle::currentState)
        .field("currentImage", &DynamicParticle::currentImage)
        .field("particleImages", &DynamicParticle::particleImages)
        .field("GAS_FLOATABILITY", &DynamicParticle::GAS_FLOATABILITY)
        .field("particleLifeTime", &DynamicParticle::particleLifeTime);
}

// At creation rather than at the first frame, so that whoever makes a drop finds it water and
// can turn it into something else at once.
void DynamicParticle::onCreate() {
    if (currentState == STATES::NONE) SetState(STATES::WATER);
}

void DynamicParticle::SetState(STATES newState) {
    // Asking for the current state again changes nothing, so a repeated call neither restarts the
    // clock nor stops the drop.
    if (newState == currentState) return;
    auto* body = gameObject().getComponent<engine::Rigidbody2D>();
    engine::Engine& engine = engine::Engine::current();
    switch (newState) {
        case STATES::WATER:
            if (body) body->setGravityScale(1.0f);
            break;
        case STATES::GAS:
            // Halves whatever lifetime the drop has at this moment, so the default 3 s becomes 1.5
            // s. A lifetime assigned after the call is not halved.
            particleLifeTime *= 0.5f;
            if (body) body->setGravityScale(0.0f);
            gameObject().setLayer(engine.layers().add("Gas"));
            break;
        case STATES::LAVA:
            if (body) body->setGravityScale(0.3f);
            break;
        case STATES::NONE:
            engine.destroy(gameObject());
            // Leaves before the shared part below: a drop about to be destroyed keeps its state,
            // clock and image as they were.
            return;
    }
    currentState = newState;
    // Age counts from the latest change of state, so shrink starts again from full size.
    startTime = static_cast<float>(engine::time::now());
    if (body) body->setVelocity({0.0f, 0.0f});
    if (currentImage) currentImage->setActive(false);
    // The enum value doubles as the index into particleImages: WATER 0, GAS 1, LAVA 2. When the
    // list is too short currentImage ends up empty, which stretchImage checks for.
    const auto index = static_cast<size_t>(newState);
    currentImage = index < particleImages.size() ? particleImages[index] : engine::Ref<engine::GameObject>();
    if (currentImage) currentImage->setActive(true);
}

void DynamicParticle::onUpdate() {
    auto* body = gameObject().getComponent<engine::Rigidbody2D>();
    switch (currentState) {
        case STATES::WATER:
        case STATES::LAVA:
            stretchImage();
            shrink();
            break;
        case STATES::GAS:
            // Gas has no gravity, so the push is withheld once the drop rises at 50 or more;
            // otherwise this line would go on accelerating it every frame.
            if (body && body->velocity().y < 50.0f) body->addForce({0.0f, GAS_FLOATABILITY});
            shrink();
            break;
        case STATES::NONE: break;
    }
}

void DynamicParticle::stretchImage() {
    const auto* body = gameObject().getComponent<engine::Rigidbody2D>();
    if (!currentImage || !body) return;
    const glm::vec2 v = body->velocity();
    // Sideways speed widens local x and vertical speed local z: falling at 15 gives a z scale of
    // 1.5. The absolute values keep the scale from dropping below 1.
    currentImage->transform().setLocalScale({1.0f + std::abs(v.x) / 30.0f, 1.0f, 1.0f + std::abs(v.y) / 30.0f});
}

void DynamicParticle::shrink() {
    // Falls in a straight line from 1 to 0 over the lifetime: at an age of 1.5 s out of 3 s the
    // drop is at half size. Once the lifetime is reached the drop is destroyed instead of getting
    // a zero or negative scale.
    const float s = 1.0f - (static_cast<float>(engine::time::now()) - startTime) / particleLifeTime;
    if (s <= 0.0f) engine::Engine::current().destroy(gameObject());
    else transform().setLocalScale({s, s, 0.0f});
}

void DynamicParticle::onCollisionEnter2D(const engine::Collision2D& collision) {
    // Only the water side reacts, and it changes only itself; the lava drop stays as it is.
    if (currentState != STATES::WATER || !collision.other || !collision.other->compareTag("DynamicParticle")) return;
    const auto* other = collision.other->getComponent<DynamicParticle>();
    if (other && other->currentState == STATES::LAVA) SetState(STATES::GAS);
}

void ParticleGenerator::describe(engine::SchemaBuilder<ParticleGenerator>& s) {
    s.field("rows", &ParticleGenerator::rows)
        .field("columns", &ParticleGenerator::columns)
        .field("particlesState", &ParticleGenerator::particlesState)
        .validate([](const ParticleGenerator& g) {
            constexpr long long kMostParticles = 4000;
            if (g.rows < 0 || g.columns < 0) throw engine::FieldError("rows and columns cannot be negative");
            // Multiplied in 64 bits because the product of two valid ints can overflow an int:
            // 70000 x 70000 is 4.9 billion.
            if (static_cast<long long>(g.rows) * g.columns > kMostParticles)
                throw engine::FieldError("rows x columns is " +
                                         std::to_string(static_cast<long long>(g.rows) * g.columns) +
                                         " particles; a generator makes at most " + std::to_string(kMostParticles));
        });
}

void ParticleGenerator::onStart() {
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject& prototype = engine.resources().prefab("LiquidPhysics/DynamicParticle");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            engine::GameObject& drop = engine.instantiate(prototype, &gameObject());
            // Columns run along local x and rows downward, 0.33 apart: row 2, column 3 lands at
            // (0.99, -0.66, 0).
            drop.transform().setLocalPosition({static_cast<float>(c) * 0.33f, -static_cast<float>(r) * 0.33f, 0.0f});
            if (auto* particle = drop.getComponent<DynamicParticle>()) {
                // The state goes first: turning to gas halves the lifetime, and the assignment
                // after it replaces the result, so gas drops get the full 1000 s as well.
                particle->SetState(particlesState);
                particle->particleLifeTime = 1000.0f;
            }
        }
}
