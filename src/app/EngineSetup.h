#pragma once

namespace engine {
class Engine;
}

namespace app {

// Gives a new engine its systems (physics, tweens, audio, rendering) and asset loaders. The
// game, the tests and the tools all set their engines up through here.
void prepareEngine(engine::Engine& engine);

}  // namespace app
