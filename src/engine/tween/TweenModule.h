#pragma once

namespace engine {

class Engine;

// Adds the tween system to an engine; the functions in engine/tween/Tween.h then work on it.
void installTweens(Engine& engine);

}  // namespace engine
