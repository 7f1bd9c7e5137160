#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Engine;
class RenderDevice;
class Renderer;
}  // namespace engine

namespace app {

class GameSession;
class GlWindow;

// Adds the renderer on `device` (the null device when none) and puts the UI over it.
engine::Renderer& addRenderer(engine::Engine& engine, std::unique_ptr<engine::RenderDevice> device);

// Fixed steps as fast as the machine allows. Without a screenshot nothing is drawn; with one,
// only the frame at the screenshot's time is drawn (off-screen) and written.
int runHeadless(GameSession& session, const CommandLine& commandLine);
// Real-time frames in a window, at the display's rate.
int runWindowed(GameSession& session, const CommandLine& commandLine, GlWindow& window);

}  // namespace app
