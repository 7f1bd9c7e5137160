#pragma once

#include "engine/core/Engine.h"

namespace engine::time {

// The running game's frame clock.
inline float deltaTime() { return Engine::current().clock().deltaTime(); }
inline double now() { return Engine::current().clock().time(); }
inline uint64_t frameCount() { return Engine::current().clock().frameCount(); }

}  // namespace engine::time
