/*
 * Sorts each SDL event by type and pushes pointer and key changes into the engine's input, while
 * quit and resize go back to the caller in the result. Mouse and finger positions arrive in
 * different units, so each has its own conversion to drawable pixels. The one state kept between
 * calls is the finger that is now the pointer.
 */
#include "app/SdlEvents.h"

#include <SDL.h>

namespace app {
namespace {

std::optional<engine::Key> keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return engine::Key::Back;
        case SDL_SCANCODE_LEFT: return engine::Key::Left;
        case SDL_SCANCODE_RIGHT: return engine::Key::Right;
        case SDL_SCANCODE_UP: return engine::Key::Up;
        case SDL_SCANCODE_DOWN: return engine::Key::Down;
        default: return std::nullopt;
    }
}

// Scales window units to drawable pixels and turns y to point up. With a 400x800 window on an
// 800x1600 drawable, (100, 200) becomes (200, 1600 - 400) = (200, 1200). The lower bound of 1
// keeps a window of zero size from dividing by zero.
glm::vec2 fromWindow(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
    const glm::vec2 scale = glm::vec2(drawable) / glm::max(glm::vec2(window), glm::vec2(1.0f));
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(drawable.y) - static_cast<float>(y) * scale.y};
}

// SDL gives touches as fractions of the window with y down, so the window size isn't needed:
// (0.25, 0.25) on 800x1600 is (200, 1200).
glm::vec2 fromTouch(float x, float y, glm::ivec2 drawable) {
    return {x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)};
}

}  // namespace

EventTranslator::Result EventTranslator::handle(const SDL_Event& e, engine::Input& input, glm::ivec2 window,
                                                glm::ivec2 drawable) {
    Result result;
    switch (e.type) {
        case SDL_QUIT: result.quit = true; break;
        case SDL_WINDOWEVENT:
            result.resized =
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.pushPointerDown(fromWindow(e.button.x, e.button.y, window, drawable));
            else input.pushPointerUp(fromWindow(e.button.x, e.button.y, window, drawable));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.pushPointerMove(fromWindow(e.motion.x, e.motion.y, window, drawable));
            break;
        case SDL_FINGERDOWN:
            if (finger_) break;  // only the first finger is the pointer
            finger_ = e.tfinger.fingerId;
            input.pushPointerDown(fromTouch(e.tfinger.x, e.tfinger.y, drawable));
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so motion without a pointer finger is ignored.
            if (finger_ == e.tfinger.fingerId)
                input.pushPointerMove(fromTouch(e.tfinger.x, e.tfinger.y, drawable));
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            // The next finger to land becomes the pointer; one already resting on the screen does
            // not take over.
            finger_.reset();
            input.pushPointerUp(fromTouch(e.tfinger.x, e.tfinger.y, drawable));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key gives one down and one up, without the system's repeats between them.
            if (e.key.repeat) break;
            if (const auto key = keyOf(e.key.keysym.scancode)) {
                if (e.type == SDL_KEYDOWN) input.pushKeyDown(*key);
                else input.pushKeyUp(*key);
            }
            break;
        default: break;
    }
    return result;
}

}  // namespace app
