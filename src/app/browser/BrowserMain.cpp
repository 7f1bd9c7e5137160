// The browser build's program: the same game session as the desktop's, on the page's canvas.
// The browser owns the loop (one call a display frame), so start-up waits for the saved
// progress to come in from the page's storage before the session opens it.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Runners.h"
#include "app/SdlEvents.h"
#include "BenchLevel.h"
#include "app/browser/BrowserPage.h"
#include "app/browser/PageQuery.h"
#include "app/browser/Probe.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "platform/browser/BrowserShareSheet.h"
#include "platform/browser/PersistentFolder.h"
#include "platform/log/Log.h"
#include "platform/share/ShareSheet.h"
#include "platform/store/SqliteStore.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetsFolder = "/assets";
// A frame after a long stall (a tab in the background, a debugger) moves the game on by no more.
constexpr double kLongestFrame = 0.1;

struct Game {
    app::CommandLine commandLine;
    // With ?bench=N: the benchmarks' level of N drops instead of the game.
    std::unique_ptr<bench_level::Assets> benchLevel;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::browser::BrowserPage> page;
    app::EventTranslator events;
    double lastFrameMs = 0;
};
Game* game = nullptr;

void fail(const std::string& what) {
    std::fprintf(stderr, "pinflow: %s\n", what.c_str());
    app::browser::showPageError(what);
}

void frame() {
    engine::Engine& engine = game->session->engine();
    const glm::ivec2 drawable = game->page->fitCanvas();
    glm::ivec2 window{0};
    SDL_GetWindowSize(game->window, &window.x, &window.y);
    SDL_Event event;
    while (SDL_PollEvent(&event)) game->events.handle(event, engine.input(), window, drawable);
    game->page->deliverBackPresses();
    app::placePicture(engine.screen(), drawable, app::kPictureShape, game->events);

    const double now = emscripten_get_now();
    const double delta = std::clamp((now - game->lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    game->lastFrameMs = now;
    // A hidden page gets no frames; one shown again starts from where it stood.
    if (engine.application().paused()) return;
    const double started = emscripten_get_now();
    engine.frame(static_cast<float>(delta > 0 ? delta : engine.clock().fixedDeltaTime()));
    app::browser::probe().frameDone(emscripten_get_now() - started);
}

void start(bool storageOk) {
    if (!storageOk) platform::log::error("the browser's storage is not available: progress lasts until the page closes");
    try {
        game->commandLine.dataDir = kDataFolder;
        if (const int drops = app::browser::benchDrops(); drops > 0) {
            game->benchLevel = std::make_unique<bench_level::Assets>(drops);
            game->commandLine.assetsDir = game->benchLevel->dir();
            game->commandLine.scene = "scene.json";
            game->commandLine.dataDir = "/tmp/pinflow-bench-data";
        }
        game->session = std::make_unique<app::GameSession>(game->commandLine);
        app::addRenderer(game->session->engine(), engine::makeGlRenderDevice());
        game->page = std::make_unique<app::browser::BrowserPage>(game->session->engine());
        app::browser::probe().attach(game->session->engine());
        game->session->engine().screen().setFullScreenHandler([](bool on) {
            if (on) emscripten_request_fullscreen("#canvas", EM_TRUE);
            else emscripten_exit_fullscreen();
        });
        game->session->start();
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    game->lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
}

bool openWindow() {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fail(std::string("the page has no video: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const glm::ivec2 size = app::browser::BrowserPage::canvasCssSize();
    game->window = SDL_CreateWindow("Pinflow", 0, 0, size.x, size.y,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (game->window) game->context = SDL_GL_CreateContext(game->window);
    if (!game->context) {
        fail(std::string("this browser cannot draw the game (WebGL 2 is needed): ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(game->window, game->context);
    return true;
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    game = new Game;  // lives as long as the page
    try {
        app::browser::applyPageQuery(game->commandLine);
    } catch (const std::exception& e) {
        fail(e.what());
        return 1;
    }
    app::chooseAssetsDir(kAssetsFolder);
    if (!openWindow()) return 1;
    platform::setShareSheet(platform::makeBrowserShareSheet());
    // Every committed write goes out to the page's storage, so a closed tab loses nothing.
    platform::SqliteStore::setCommitListener([](const std::filesystem::path&) { platform::browser::flush(); });
    platform::browser::mount(kDataFolder, &start);
    return 0;
}
