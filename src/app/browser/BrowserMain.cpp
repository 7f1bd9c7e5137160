// The browser build's program: the same game session as the desktop's, on the browser's shell.
// The browser owns the loop (one call a display frame), so start-up waits for the saved
// progress to come in from the page's storage before the session opens it.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "session/BenchLevel.h"
#include "app/ShellInput.h"
#include "app/browser/PageQuery.h"
#include "app/browser/Probe.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"
#include "platform/browser/BrowserShareSheet.h"
#include "platform/browser/BrowserShell.h"
#include "platform/browser/PersistentFolder.h"
#include "platform/log/Log.h"
#include "platform/share/ShareSheet.h"
#include "platform/shell/Letterbox.h"
#include "platform/store/SqliteStore.h"
#include "session/EngineSetup.h"
#include "session/GameSession.h"

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetsFolder = "/assets";
// The shape the game's picture keeps on a page of any shape: the UI's reference portrait.
constexpr glm::vec2 kPictureShape{1080.0f, 1920.0f};
// A frame after a long stall (a debugger, a slow tab) moves the game on by no more.
constexpr double kLongestFrame = 0.1;

struct Game {
    app::CommandLine commandLine;
    // With ?bench=N: the benchmarks' level of N drops instead of the game.
    std::unique_ptr<bench_level::Assets> benchLevel;
    std::unique_ptr<platform::BrowserShell> shell;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::ShellInput> input;
    glm::ivec2 pictureOrigin{0};
    double lastFrame = 0;
};
Game* game = nullptr;

void fail(const std::string& what) {
    std::fprintf(stderr, "pinflow: %s\n", what.c_str());
    app::browser::showPageError(what);
}

void frame() {
    engine::Engine& engine = game->session->engine();
    game->shell->pumpEvents(*game->input, game->pictureOrigin, 0);
    const platform::PictureRect picture = platform::letterbox(game->shell->drawableSize(), kPictureShape);
    engine.screen().setSize(picture.size.x, picture.size.y);
    engine.screen().setPlacement(picture.origin.x, picture.origin.y, game->shell->drawableSize().x,
                                 game->shell->drawableSize().y);
    game->pictureOrigin = picture.origin;

    const double now = game->shell->seconds();
    const double delta = std::clamp(now - game->lastFrame, 0.0, kLongestFrame);
    game->lastFrame = now;
    // A hidden page gets no frames; one shown again goes on from where it stood.
    if (engine.application().paused()) return;
    engine.frame(static_cast<float>(delta > 0 ? delta : engine.clock().fixedDeltaTime()));
    app::browser::probe().frameDone((game->shell->seconds() - now) * 1000.0);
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
        engine::Engine& engine = game->session->engine();
        app::addRenderer(engine, engine::makeGlRenderDevice());
        game->input = std::make_unique<app::ShellInput>(engine.input());
        game->shell->onHidden([&engine](bool hidden) { engine.application().setPaused(hidden); });
        engine.application().setPaused(game->shell->applicationPaused());
        engine.screen().setFullScreenHandler([](bool on) { game->shell->setFullScreen(on); });
        app::browser::probe().attach(engine);
        game->session->start();
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    game->lastFrame = game->shell->seconds();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
}

}  // namespace

int main() {
    game = new Game;  // lives as long as the page
    try {
        app::browser::applyPageQuery(game->commandLine);
        app::chooseAssetsDir(kAssetsFolder);
        game->shell = std::make_unique<platform::BrowserShell>();
    } catch (const std::exception& e) {
        fail(e.what());
        return 1;
    }
    platform::setShareSheet(platform::makeBrowserShareSheet());
    // Every committed write goes out to the page's storage, so a closed tab loses nothing.
    platform::SqliteStore::setCommitListener([](const std::filesystem::path&) { platform::browser::flush(); });
    platform::browser::mount(kDataFolder, &start);
    return 0;
}
