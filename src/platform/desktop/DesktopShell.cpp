/*
 * Runs the desktop's event pump and clock on SDL. Each pumpEvents first gives the translator the
 * current picture origin and full-screen state, then feeds it the queued events and merges the
 * answers into one ShellEvents.
 */
#include "platform/desktop/DesktopShell.h"

#include <SDL.h>

#include <cmath>

namespace platform {

DesktopShell::DesktopShell(const WindowOptions& options)
    : window_(options), controllers_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

DesktopShell::~DesktopShell() {
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ShellEvents DesktopShell::pumpEvents(InputSink& input, glm::ivec2 pictureOrigin, double waitSeconds) {
    events_.setPictureOrigin(pictureOrigin);
    // The window may have switched since the last events (by its keys or by the game).
    events_.setFullScreen(window_.fullScreen());
    ShellEvents result;
    SDL_Event e;
    const auto handle = [&](const SDL_Event& event) {
        result.add(events_.handle(event, input, window_.windowSize(), window_.drawableSize()));
    };
    // Only the first event is waited for; the loop below drains the rest without blocking. A wait
    // of 0.0104 s rounds to 10 ms.
    if (waitSeconds > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::lround(waitSeconds * 1000.0)))) handle(e);
    while (SDL_PollEvent(&e)) handle(e);
    return result;
}

double DesktopShell::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopShell::sleep(double seconds) {
    // Fractions of a millisecond are dropped: 0.0167 s asks for 16 ms.
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void leaveQuitSignalsToTheProgram() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

DesktopProcessEnd::~DesktopProcessEnd() { SDL_Quit(); }

}  // namespace platform
