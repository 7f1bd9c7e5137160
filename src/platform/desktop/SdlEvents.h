#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/shell/Shell.h"

union SDL_Event;

namespace platform {

// Turns SDL's events into the game's input: the left mouse button and the first finger are the
// pointer (in pixels of the game's picture, y up), Escape and the Android back key are Back, arrow
// keys are arrows. Mouse events that SDL makes up from touches are dropped, so a tap counts once.
// The desktop's own keys stay with the window: F11 and Alt+Enter switch full screen on and off,
// and Escape in full screen leaves it instead of going back.
class EventTranslator {
public:
    using Result = ShellEvents;
    Result handle(const SDL_Event& event, InputSink& input, glm::ivec2 windowSize,
                  glm::ivec2 drawableSize);

    // Where the game's picture starts in the drawable (letterboxing): its lower left corner in
    // drawable pixels. Pointer positions are given from there.
    void setPictureOrigin(glm::ivec2 origin) { pictureOrigin_ = origin; }
    void setFullScreen(bool on) { fullScreen_ = on; }

    // Whether the application should be paused after the events so far: the window is minimised
    // or hidden, or it lost the focus it had. A window that never got the focus (a bare X server
    // gives none) does not count as paused.
    bool applicationPaused() const { return hidden_ || focusLost_; }

private:
    glm::vec2 toPicture(glm::vec2 drawablePoint) const { return drawablePoint - glm::vec2(pictureOrigin_); }

    std::optional<int64_t> finger_;
    glm::ivec2 pictureOrigin_{0};
    bool fullScreen_ = false;
    bool leavingFullScreen_ = false;
    bool hidden_ = false;
    bool focusLost_ = false;
};

}  // namespace platform
