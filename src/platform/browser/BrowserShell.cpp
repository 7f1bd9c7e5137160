#include "platform/browser/BrowserShell.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<BrowserShell*>(user)->pageVisibility(event->hidden != 0);
    return EM_FALSE;
}

// The back button leaves the page's own history entry; a new one is put back each time so the
// next press comes to the game too. Presses are counted until the next frame takes them.
EM_JS(void, watchBackButton, (), {
    Module.pinflowBackPresses = 0;
    history.pushState({pinflow: true}, "");
    window.addEventListener("popstate", () => {
        Module.pinflowBackPresses++;
        history.pushState({pinflow: true}, "");
    });
});

EM_JS(int, takeBackPresses, (), {
    const presses = Module.pinflowBackPresses || 0;
    Module.pinflowBackPresses = 0;
    return presses;
});

glm::ivec2 canvasCssSize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

}  // namespace

BrowserShell::BrowserShell() {
    // Keys are read from the whole page (SDL's default), so Escape works without the canvas
    // holding the focus.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("the page has no video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const glm::ivec2 size = canvasCssSize();
    window_ = SDL_CreateWindow("Pinflow", 0, 0, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw WindowError(std::string("this browser cannot draw the game (it needs WebGL 2): ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    fitCanvas();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &onVisibility);
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS) hidden_ = now.hidden != 0;
    watchBackButton();
}

BrowserShell::~BrowserShell() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void BrowserShell::pageVisibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (onHidden_) onHidden_(hidden);
}

glm::ivec2 BrowserShell::windowSize() const {
    glm::ivec2 size{1};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void BrowserShell::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    glm::ivec2 current{0};
    emscripten_get_canvas_element_size(kCanvas, &current.x, &current.y);
    if (current != wanted) emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
    drawable_ = wanted;
}

// Full screen is the browser's to grant, and only from a tap: the request waits for the next one.
void BrowserShell::setFullScreen(bool on) {
    if (on) emscripten_request_fullscreen(kCanvas, EM_TRUE);
    else emscripten_exit_fullscreen();
}

bool BrowserShell::fullScreen() const {
    EmscriptenFullscreenChangeEvent state{};
    return emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen;
}

ShellEvents BrowserShell::pumpEvents(InputSink& input, glm::ivec2 pictureOrigin, double) {
    fitCanvas();
    events_.setPictureOrigin(pictureOrigin);
    ShellEvents result;
    SDL_Event event;
    const glm::ivec2 window = windowSize();
    while (SDL_PollEvent(&event)) {
        ShellEvents one = events_.handle(event, input, window, drawable_);
        // The browser owns full screen and leaving the page: the game only hears its Back.
        one.fullScreen.reset();
        one.quit = false;
        result.add(one);
    }
    for (int presses = takeBackPresses(); presses > 0; --presses) {
        input.keyDown(ShellKey::Back);
        input.keyUp(ShellKey::Back);
    }
    return result;
}

double BrowserShell::seconds() const { return emscripten_get_now() / 1000.0; }

}  // namespace platform
