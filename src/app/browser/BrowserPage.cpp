/*
 * Links the browser page to the engine: visibility changes set the application's pause through a
 * callback, while back presses are counted in JavaScript and wait until deliverBackPresses
 * collects them. Canvas sizes are read from the page afresh on each call.
 */
#include "app/browser/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace app::browser {
namespace {

constexpr const char* kCanvas = "#canvas";

// The user pointer is the engine given at registration. Returning false leaves the event
// unconsumed.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<engine::Engine*>(user)->application().setPaused(event->hidden != 0);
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

// Reads and clears the count in one call, so a press is delivered once.
EM_JS(int, takeBackPresses, (), {
    const presses = Module.pinflowBackPresses || 0;
    Module.pinflowBackPresses = 0;
    return presses;
});

}  // namespace

BrowserPage::BrowserPage(engine::Engine& engine) : engine_(engine) {
    emscripten_set_visibilitychange_callback(&engine_, EM_FALSE, &onVisibility);
    // The callback reports only changes, so a page already hidden at this point has to be asked
    // for its state.
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS)
        engine_.application().setPaused(now.hidden != 0);
    watchBackButton();
}

// The registered callback holds a pointer to the engine, so it is removed before that can go
// stale.
BrowserPage::~BrowserPage() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }

glm::ivec2 BrowserPage::canvasCssSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    return {std::max(1, static_cast<int>(cssWidth)), std::max(1, static_cast<int>(cssHeight))};
}

glm::ivec2 BrowserPage::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    // CSS sizes can be fractional: 360.5 wide at a ratio of 2 gives 721 device pixels. The minimum
    // of 1 keeps a collapsed canvas from getting an empty buffer.
    const glm::ivec2 wanted{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                            std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    glm::ivec2 current{0};
    emscripten_get_canvas_element_size(kCanvas, &current.x, &current.y);
    // Setting a canvas's size clears its contents even when the size is the same, so it is set
    // only on a difference.
    if (current != wanted) emscripten_set_canvas_element_size(kCanvas, wanted.x, wanted.y);
    return wanted;
}

void BrowserPage::deliverBackPresses() {
    // The count is taken once, before the loop; two presses give down, up, down, up.
    for (int presses = takeBackPresses(); presses > 0; --presses) {
        engine_.input().pushKeyDown(engine::Key::Back);
        engine_.input().pushKeyUp(engine::Key::Back);
    }
}

}  // namespace app::browser
