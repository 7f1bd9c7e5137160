#pragma once

#include <memory>

#include "app/CommandLine.h"

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Screen;
class RenderDevice;
class Renderer;
}  // namespace engine

namespace app {

class EventTranslator;
class GameSession;
class GlWindow;

// The shape the game's picture keeps in a window of any shape: the UI's reference portrait.
inline constexpr glm::vec2 kPictureShape{1080.0f, 1920.0f};

// Letterboxes the game's picture in a drawable of this size: the screen the game sees and where
// the pointer is read from. A window and an off-screen headless run place it the same way.
void placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape);
void placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape, EventTranslator& events);

// Adds the renderer on `device` (the null device when none) and puts the UI over it.
engine::Renderer& addRenderer(engine::Engine& engine, std::unique_ptr<engine::RenderDevice> device);

// Fixed steps as fast as the machine allows. Without a screenshot nothing is drawn; with one,
// only the frame at the screenshot's time is drawn (off-screen) and written.
int runHeadless(GameSession& session, const CommandLine& commandLine);
// Real-time frames in a window, at the display's rate.
int runWindowed(GameSession& session, const CommandLine& commandLine, GlWindow& window);

}  // namespace app
