#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "session/EngineSetup.h"

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Screen;
class RenderDevice;
class Renderer;
}  // namespace engine

namespace platform {
class Shell;
}

namespace app {

class GameSession;

// The shape the game's picture keeps in a window of any shape: the UI's reference portrait.
inline constexpr glm::vec2 kPictureShape{1080.0f, 1920.0f};

// Letterboxes the game's picture in a drawable of this size: the screen the game sees. Returns the
// picture's lower left corner in the drawable, where the pointer is read from.
glm::ivec2 placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape);

// Fixed steps as fast as the machine allows. Without a screenshot nothing is drawn; with one,
// only the frame at the screenshot's time is drawn (off-screen) and written.
int runHeadless(GameSession& session, const CommandLine& commandLine);
// Real-time frames in a window, at the display's rate.
int runWindowed(GameSession& session, const CommandLine& commandLine, platform::Shell& shell);

}  // namespace app
