/*
 * Counts the different 2D drops that enter the trigger in the opening state and hides the gate
 * object when enough have come. The count is the length of reached_, so a drop must be looked up
 * there before it is added.
 */
#include "game/liquid/ParticleGate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/physics/Physics2D.h"

void ParticleGate::describe(engine::SchemaBuilder<ParticleGate>& s) {
    s.field("gateObj", &ParticleGate::gateObj)
        .field("openingState", &ParticleGate::openingState)
        .field("dropsToOpen", &ParticleGate::dropsToOpen)
        .validate([](const ParticleGate& gate) {
            if (!gate.gateObj) throw engine::FieldError("gateObj: a gate needs the object that opens");
            if (gate.dropsToOpen < 1) throw engine::FieldError("dropsToOpen must be at least 1");
            if (gate.openingState == DynamicParticle::STATES::NONE)
                throw engine::FieldError("openingState: NONE is no drop; use WATER, GAS or LAVA");
        });
}

void ParticleGate::onTriggerEnter2D(engine::Collider2D& other) {
    if (isOpen) return;
    engine::GameObject& object = other.gameObject();
    const auto* drop = object.getComponent<DynamicParticle>();
    // The state is read only at the moment of entry: a drop that changes state inside the trigger
    // counts only if it enters again.
    if (!drop || drop->currentState != openingState) return;
    if (std::find(reached_.begin(), reached_.end(), engine::Ref<engine::GameObject>(object)) != reached_.end()) return;
    reached_.emplace_back(object);
    // With dropsToOpen at 3, the third different drop opens the gate.
    if (reachedDrops() >= dropsToOpen) open();
}

void ParticleGate::open() {
    isOpen = true;
    if (gateObj) gateObj->setActive(false);
}
