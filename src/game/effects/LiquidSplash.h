#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleBurst;
}  // namespace engine

// A few droplets that jump up where liquid lands in a cup. A cup gets its spray on its first
// splash; the droplets fly on their own once out.
class LiquidSplash : public engine::Component {
public:
    // Splashes at `where` (world) in `color`. A cup splashes at most every few hundredths of a
    // second, so a pouring stream sprays without piling up droplets.
    static void At(engine::GameObject& cup, glm::vec3 where, const engine::Color& color);

private:
    engine::ParticleBurst* spray();
    engine::Ref<engine::GameObject> spray_;
    double last_ = -1.0;
};
