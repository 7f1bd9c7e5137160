#pragma once

namespace engine {
class Engine;
}

namespace app {

// Gives a new engine its systems (physics, tweens, audio, UI) and asset loaders; the runner
// adds the renderer. The
// game, the tests and the tools all set their engines up through here. Sound goes to the
// device only when asked; otherwise a silent output keeps time.
void prepareEngine(engine::Engine& engine, bool soundDevice = false);

}  // namespace app
