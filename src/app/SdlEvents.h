#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Input.h"

union SDL_Event;

namespace app {

// Turns SDL's events into the engine's input: the left mouse button and the first finger are the
// pointer (in drawable pixels, y up), Escape and the Android back key are Back, arrow keys are
// arrows. Mouse events that SDL makes up from touches are dropped, so a tap counts once.
class EventTranslator {
public:
    struct Result {
        bool quit = false;
        bool resized = false;
    };
    Result handle(const SDL_Event& event, engine::Input& input, glm::ivec2 windowSize,
                  glm::ivec2 drawableSize);

private:
    std::optional<int64_t> finger_;
};

}  // namespace app
