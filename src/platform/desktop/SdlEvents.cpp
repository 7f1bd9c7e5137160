/*
 * Translates SDL events one at a time: pointer moves and the Back and arrow keys go straight to
 * the input sink, while quitting, resizing, redrawing, foreground changes and full-screen requests
 * come back in the result. Positions are first turned into drawable pixels with y up, then shifted
 * by the picture's origin. The pointer finger, the window's focus and visibility, and an Escape
 * press that is leaving full screen are remembered between calls, so events must be handed over in
 * the order they came. handle() only asks for full screen; setFullScreen() records what the window
 * really did.
 */
#include "platform/desktop/SdlEvents.h"

#include <SDL.h>

namespace platform {
namespace {

std::optional<ShellKey> keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return ShellKey::Back;
        case SDL_SCANCODE_LEFT: return ShellKey::Left;
        case SDL_SCANCODE_RIGHT: return ShellKey::Right;
        case SDL_SCANCODE_UP: return ShellKey::Up;
        case SDL_SCANCODE_DOWN: return ShellKey::Down;
        default: return std::nullopt;
    }
}

// Mouse positions come in window units, which can be coarser than drawable pixels, so they are
// scaled before y is flipped. With an 800x600 window over a 1600x1200 drawable, (100, 50) becomes
// (200, 1200 - 100) = (200, 1100). The window size is held to at least 1 so that an empty window
// does not divide by zero.
glm::vec2 fromWindow(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
    const glm::vec2 scale = glm::vec2(drawable) / glm::max(glm::vec2(window), glm::vec2(1.0f));
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(drawable.y) - static_cast<float>(y) * scale.y};
}

// SDL gives touches as fractions of the window with y down: (0.25, 0.25) on a 1600x1200 drawable
// becomes (400, 900).
glm::vec2 fromTouch(float x, float y, glm::ivec2 drawable) {
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

EventTranslator::Result EventTranslator::handle(const SDL_Event& e, InputSink& input, glm::ivec2 window,
                                                glm::ivec2 drawable) {
    Result result;
    switch (e.type) {
        case SDL_QUIT: result.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: result.resized = result.redraw = true; break;
                case SDL_WINDOWEVENT_EXPOSED: result.redraw = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; result.foreground = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; result.foreground = false; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    result.foreground = true;
                    result.redraw = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; result.foreground = false; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.pointerDown(toPicture(fromWindow(e.button.x, e.button.y, window, drawable)));
            else input.pointerUp(toPicture(fromWindow(e.button.x, e.button.y, window, drawable)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.pointerMove(toPicture(fromWindow(e.motion.x, e.motion.y, window, drawable)));
            break;
        case SDL_FINGERDOWN:
            if (finger_) break;  // only the first finger is the pointer
            finger_ = e.tfinger.fingerId;
            input.pointerDown(toPicture(fromTouch(e.tfinger.x, e.tfinger.y, drawable)));
            break;
        case SDL_FINGERMOTION:
            // With no pointer finger down, finger_ is empty and equals no id, so stray motion is
            // ignored.
            if (finger_ == e.tfinger.fingerId)
                input.pointerMove(toPicture(fromTouch(e.tfinger.x, e.tfinger.y, drawable)));
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            // A second finger still resting on the screen does not take over; the next one to
            // touch down becomes the pointer.
            finger_.reset();
            input.pointerUp(toPicture(fromTouch(e.tfinger.x, e.tfinger.y, drawable)));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Without this, holding F11 down would keep asking for the mode to change.
            if (e.key.repeat) break;
            const SDL_Scancode code = e.key.keysym.scancode;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
            if (code == SDL_SCANCODE_F11 || (enter && alt)) {
                if (e.type == SDL_KEYDOWN) result.fullScreen = !fullScreen_;
                break;
            }
            // The window may have left full screen before Escape comes up, making fullScreen_
            // false; leavingFullScreen_ is what still catches that release.
            if (code == SDL_SCANCODE_ESCAPE && (fullScreen_ || leavingFullScreen_)) {
                // The whole press leaves full screen; its release is no Back either.
                if (e.type == SDL_KEYDOWN) {
                    result.fullScreen = false;
                    leavingFullScreen_ = true;
                } else {
                    leavingFullScreen_ = false;
                }
                break;
            }
            if (const auto key = keyOf(e.key.keysym.scancode)) {
                if (e.type == SDL_KEYDOWN) input.keyDown(*key);
                else input.keyUp(*key);
            }
            break;
        }
        default: break;
    }
    return result;
}

}  // namespace platform
