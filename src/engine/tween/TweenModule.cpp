/*
 * Gives an engine its tween system, built on that engine's clock, and throws std::logic_error if
 * it has one already.
 */
#include "engine/tween/TweenModule.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void installTweens(Engine& engine) {
    if (engine.system<TweenSystem>())
        throw std::logic_error("tweens are already installed in this engine");
    engine.addSystem(std::make_unique<TweenSystem>(engine.clock()));
}

}  // namespace engine
