#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A drop of the 2D liquid: water, gas or lava, shrinking away over its lifetime.
class DynamicParticle : public engine::Component {
public:
    enum class STATES { WATER, GAS, LAVA, NONE };

    STATES currentState = STATES::NONE;
    engine::Ref<engine::GameObject> currentImage;
    std::vector<engine::Ref<engine::GameObject>> particleImages;
    float GAS_FLOATABILITY = 7.0f;
    float particleLifeTime = 3.0f;
    float startTime = 0.0f;

    void SetState(STATES newState);
    void SetLifeTime(float time) { particleLifeTime = time; }
    static void describe(engine::SchemaBuilder<DynamicParticle>& s);

    void onCreate() override;
    void onUpdate() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void stretchImage();
    void shrink();
};

// Lays out a grid of 2D drops in one state.
class ParticleGenerator : public engine::Component {
public:
    int rows = 0;
    int columns = 0;
    DynamicParticle::STATES particlesState = DynamicParticle::STATES::WATER;

    static void describe(engine::SchemaBuilder<ParticleGenerator>& s);
    void onStart() override;
};

std::span<const engine::EnumEntry<DynamicParticle::STATES>> enumEntries(DynamicParticle::STATES);
