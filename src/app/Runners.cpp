#include "app/Runners.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ads/config/Downloads.h"
#include "session/GameSession.h"
#include "app/ShellInput.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "platform/app/AppInfo.h"
#include "platform/log/Log.h"
#include "platform/shell/Letterbox.h"
#include "platform/shell/Shell.h"

namespace app {
namespace {

// A frame whose game time is this close to the screenshot time counts as reaching it.
constexpr double kTimeTolerance = 1e-6;

int writeScreenshot(engine::Renderer& renderer, const Screenshot& shot, double time) {
    const std::shared_ptr<engine::Texture> frame = renderer.captureScreen();
    if (!frame) {
        std::fprintf(stderr, "pinflow: nothing was drawn, so there is no picture for '%s'\n",
                     shot.file.string().c_str());
        return 1;
    }
    try {
        engine::writePng(*frame, shot.file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pinflow: %s\n", e.what());
        return 1;
    }
    std::printf("pinflow: wrote the frame at %.3f s (%d x %d) to %s\n", time, frame->width(), frame->height(),
                shot.file.string().c_str());
    return 0;
}

int missedScreenshot(const Screenshot& shot, double time) {
    std::fprintf(stderr,
                 "pinflow: the game quit at %.3f s, before the screenshot time %.3f s; '%s' not written\n",
                 time, shot.atSeconds, shot.file.string().c_str());
    return 1;
}

class FrameStats {
public:
    FrameStats() : start_(std::chrono::steady_clock::now()) {}
    void frame() { ++frames_; }
    void print(double gameSeconds) const {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf(
            "pinflow: %llu frames in %.2f s of wall time (%.2f s of game time): %.1f frames a second\n",
            static_cast<unsigned long long>(frames_), wall, gameSeconds,
            wall > 0 ? static_cast<double>(frames_) / wall : 0.0);
    }

private:
    std::chrono::steady_clock::time_point start_;
    uint64_t frames_ = 0;
};

// Keeps headless game time level with wall time when asked, so that downloads (which take wall
// time) race the game's waits as they would on a device.
class HeadlessPace {
public:
    explicit HeadlessPace(bool realTime) : realTime_(realTime), start_(std::chrono::steady_clock::now()) {}
    void afterFrame(double gameSeconds) const {
        if (!realTime_) return;
        std::this_thread::sleep_until(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(gameSeconds)));
    }

private:
    bool realTime_;
    std::chrono::steady_clock::time_point start_;
};

// A fast headless run outpaces the network: say so rather than let a missing download pass unseen.
void reportUnfinishedDownloads(engine::Engine& engine, bool realTime) {
    DownloadSystem* downloads = engine.system<DownloadSystem>();
    const size_t pending = downloads ? downloads->client().inFlight() : 0;
    if (pending == 0) return;
    platform::log::info("the run ended with " + std::to_string(pending) + " download" + (pending == 1 ? "" : "s") +
                        " still in flight; cancelled" +
                        (realTime ? "" : " (--real-time gives downloads the wall time they take on a device)"));
    downloads->client().cancelAll();
}

}  // namespace

int runHeadless(GameSession& session, const CommandLine& cl) {
    engine::Engine& engine = session.engine();
    engine.screen().setSize(cl.window.width, cl.window.height);
    const double step = engine.clock().fixedDeltaTime();
    FrameStats stats;
    const HeadlessPace pace(cl.realTime);
    struct ReportDownloads {
        engine::Engine& engine;
        bool realTime;
        ~ReportDownloads() { reportUnfinishedDownloads(engine, realTime); }
    } reportDownloads{engine, cl.realTime};
    if (cl.screenshot) {
        engine::Renderer* renderer = engine.system<engine::Renderer>();
        if (!renderer) throw std::logic_error("a headless screenshot needs a renderer");
        while (!platform::quitRequested()) {
            const bool last = engine.clock().time() + step >= cl.screenshot->atSeconds - kTimeTolerance;
            renderer->setDrawing(last);
            engine.frame(static_cast<float>(step));
            stats.frame();
            if (last) {
                if (cl.stats) stats.print(engine.clock().time());
                return writeScreenshot(*renderer, *cl.screenshot, engine.clock().time());
            }
            pace.afterFrame(engine.clock().time());
        }
        return missedScreenshot(*cl.screenshot, engine.clock().time());
    }
    const long long frames = cl.frames    ? *cl.frames
                             : cl.seconds ? static_cast<long long>(*cl.seconds / step + 0.5)
                                          : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !platform::quitRequested(); ++i) {
        engine.frame(static_cast<float>(step));
        stats.frame();
        pace.afterFrame(engine.clock().time());
    }
    if (cl.stats) stats.print(engine.clock().time());
    return 0;
}

namespace {

// While paused the loop only waits for events, a few times a second.
constexpr double kPausedWait = 0.25;

}  // namespace

glm::ivec2 placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape) {
    const platform::PictureRect picture = platform::letterbox(drawable, shape);
    screen.setSize(picture.size.x, picture.size.y);
    screen.setPlacement(picture.origin.x, picture.origin.y, std::max(drawable.x, 1), std::max(drawable.y, 1));
    return picture.origin;
}

int runWindowed(GameSession& session, const CommandLine& cl, platform::Shell& shell) {
    engine::Engine& engine = session.engine();
    engine::Renderer* renderer = engine.system<engine::Renderer>();
    if (!renderer) throw std::logic_error("a window needs a renderer");
    engine.screen().setFullScreenHandler([&shell](bool on) { shell.setFullScreen(on); });
    struct ClearHandler {
        engine::Engine& engine;
        ~ClearHandler() {
            engine.screen().setFullScreenHandler({});
            engine.application().setPaused(false);
        }
    } clearHandler{engine};

    ShellInput input(engine.input());
    glm::ivec2 pictureOrigin{0};
    FrameStats stats;
    // Without a working vsync the loop still keeps to the display's rate.
    const double displayFrame = cl.vsync && !shell.vsync() ? 1.0 / shell.refreshRate() : 0.0;
    double last = shell.seconds();
    float delta = engine.clock().fixedDeltaTime();
    const long long frameLimit = cl.frames ? *cl.frames : -1;
    for (long long frame = 0; frameLimit < 0 || frame < frameLimit;) {
        const platform::ShellEvents events =
            shell.pumpEvents(input, pictureOrigin, engine.application().paused() ? kPausedWait : 0.0);
        if (events.quit) platform::requestQuit();
        if (events.fullScreen) engine.screen().setFullScreen(*events.fullScreen);
        if (platform::quitRequested()) break;
        pictureOrigin = placePicture(engine.screen(), shell.drawableSize(), kPictureShape);
        engine.application().setPaused(shell.applicationPaused());

        if (engine.application().paused()) {
            // The game stands still; an uncovered window gets its last picture again.
            if (events.redraw) {
                renderer->renderFrame();
                shell.present();
            }
            last = shell.seconds();
            continue;
        }

        engine.frame(delta);
        stats.frame();
        ++frame;
        const double time = engine.clock().time();
        if (cl.screenshot && time >= cl.screenshot->atSeconds - kTimeTolerance) {
            if (cl.stats) stats.print(time);
            return writeScreenshot(*renderer, *cl.screenshot, time);
        }
        shell.present();
        if (cl.seconds && time >= *cl.seconds - kTimeTolerance) break;

        const int idleRate = engine.application().idleFrameRate();
        const double minimumFrame = std::max(displayFrame, idleRate > 0 ? 1.0 / idleRate : 0.0);
        double now = shell.seconds();
        double elapsed = now - last;
        if (elapsed < minimumFrame) {
            shell.sleep(minimumFrame - elapsed);
            now = shell.seconds();
            elapsed = now - last;
        }
        last = now;
        delta = static_cast<float>(elapsed);
    }
    if (cl.stats) stats.print(engine.clock().time());
    if (cl.screenshot) return missedScreenshot(*cl.screenshot, engine.clock().time());
    return 0;
}

}  // namespace app
