#pragma once

#include <memory>

namespace engine {
class Engine;
class RenderDevice;
class Renderer;
}  // namespace engine

namespace app {

// Gives a new engine its systems (physics, tweens, audio, UI) and asset loaders; the runner
// adds the renderer. The
// game, the tests and the tools all set their engines up through here. Sound goes to the
// device only when asked; otherwise a silent output keeps time.
void prepareEngine(engine::Engine& engine, bool soundDevice = false);

// Adds the renderer on `device` (the null device when none) and puts the UI over it.
engine::Renderer& addRenderer(engine::Engine& engine, std::unique_ptr<engine::RenderDevice> device);

}  // namespace app
