/*
 * Throws a small burst of droplets at a cup, at a limited rate. At finds or adds the component on
 * the cup, checks the time since that cup's last burst, then recolours, moves and fires one
 * emitter, which spray makes when needed and hands back afterwards.
 */
#include "game/effects/LiquidSplash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleBurst.h"

namespace {
constexpr double kSplashEvery = 0.06;  // seconds
constexpr int kDroplets = 4;
}  // namespace

void LiquidSplash::At(engine::GameObject& cup, glm::vec3 where, const engine::Color& color) {
    LiquidSplash* splash = cup.getComponent<LiquidSplash>();
    if (!splash) splash = &cup.addComponent<LiquidSplash>();
    const double now = engine::time::now();
    // The negative starting value of last_ lets the first splash through. After one at 1.00 s, a
    // call at 1.04 s is dropped and one at 1.07 s sprays.
    if (splash->last_ >= 0.0 && now - splash->last_ < kSplashEvery) return;
    splash->last_ = now;
    engine::ParticleBurst* burst = splash->spray();
    burst->colors = {color};
    burst->transform().setPosition(where + glm::vec3(0, 0.1f, -0.3f));
    burst->Emit(kDroplets);
}

engine::ParticleBurst* LiquidSplash::spray() {
    if (spray_)
        if (auto* burst = spray_->getComponent<engine::ParticleBurst>()) return burst;
    engine::GameObject& o = engine::Engine::current().createObject("Splash", &gameObject());
    auto& burst = o.addComponent<engine::ParticleBurst>();
    burst.emitOnEnable = false;
    burst.lifetime = 0.35f;
    burst.speed = 3.2f;
    burst.spreadAngle = 40.0f;
    burst.gravity = 16.0f;
    burst.drag = 0.5f;
    burst.size = 0.1f;
    burst.Stop();  // it played once as it was made, before it was told not to
    spray_ = engine::Ref<engine::GameObject>(&o);
    return &burst;
}
