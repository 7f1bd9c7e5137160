#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/liquid/DynamicParticle.h"

namespace engine {
class Collider2D;
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

// A 3D gate that the 2D liquid opens: it sits on an object with a 2D trigger, and once
// `dropsToOpen` different 2D drops have entered that trigger in `openingState` (steam gathering
// under a lid, lava reaching a plug), `gateObj` is hidden, so its 3D collider goes and whatever
// rested on it falls. It opens once and stays open.
class ParticleGate : public engine::Component {
public:
    engine::Ref<engine::GameObject> gateObj;
    DynamicParticle::STATES openingState = DynamicParticle::STATES::GAS;
    int dropsToOpen = 1;
    bool isOpen = false;

    static void describe(engine::SchemaBuilder<ParticleGate>& s);
    void onTriggerEnter2D(engine::Collider2D& other) override;
    // How many different drops have reached the trigger so far.
    int reachedDrops() const { return static_cast<int>(reached_.size()); }

private:
    void open();
    // A drop that leaves and comes back counts once; a drop that has shrunk away still counts.
    std::vector<engine::Ref<engine::GameObject>> reached_;
};
