/*
 * Drives a prepared session frame by frame until a limit, a screenshot or a quit request ends it,
 * and returns the process's exit status. The headless loop feeds the engine a fixed step; the
 * windowed loop feeds it measured wall time and handles events, pausing and frame pacing around
 * each frame. Both place the picture through placePicture() and share the screenshot and
 * statistics helpers. Guard objects do the clean-up, so it happens on every way out.
 */
#include "app/Runners.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ads/config/Downloads.h"
#include "app/GameSession.h"
#include "app/GlWindow.h"
#include "app/Letterbox.h"
#include "app/SdlEvents.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/UiSystem.h"
#include "platform/app/AppInfo.h"
#include "platform/log/Log.h"

namespace app {
namespace {

// A frame whose game time is this close to the screenshot time counts as reaching it.
constexpr double kTimeTolerance = 1e-6;

// Returns the exit status for the whole run: 0 once the file is written, 1 when there is no
// picture or writing throws. The exception stops here and becomes a message.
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

// Wall time counts from construction, so the object is made just before the loop it measures.
class FrameStats {
public:
    FrameStats() : start_(SDL_GetPerformanceCounter()) {}
    void frame() { ++frames_; }
    void print(double gameSeconds) const {
        const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start_) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
        std::printf(
            "pinflow: %llu frames in %.2f s of wall time (%.2f s of game time): %.1f frames a second\n",
            static_cast<unsigned long long>(frames_), wall, gameSeconds,
            wall > 0 ? static_cast<double>(frames_) / wall : 0.0);
    }

private:
    uint64_t start_;
    uint64_t frames_ = 0;
};

// Keeps headless game time level with wall time when asked, so that downloads (which take wall
// time) race the game's waits as they would on a device.
class HeadlessPace {
public:
    explicit HeadlessPace(bool realTime) : realTime_(realTime), start_(std::chrono::steady_clock::now()) {}
    // Sleeps until a point reckoned from the start, not for a length of time, so small errors do
    // not add up. After a slow frame that point is already past and the next frames run without
    // waiting until game time has caught up.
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
    // Also covers an engine without a download system, so the pointer is valid below.
    if (pending == 0) return;
    platform::log::info("the run ended with " + std::to_string(pending) + " download" + (pending == 1 ? "" : "s") +
                        " still in flight; cancelled" +
                        (realTime ? "" : " (--real-time gives downloads the wall time they take on a device)"));
    downloads->client().cancelAll();
}

}  // namespace

// Without a device the renderer gets a null one. Call it after prepareEngine(), since the UI
// becomes an overlay only if its system already exists.
engine::Renderer& addRenderer(engine::Engine& engine, std::unique_ptr<engine::RenderDevice> device) {
    auto& renderer = engine.addSystem(
        std::make_unique<engine::Renderer>(device ? std::move(device) : engine::makeNullRenderDevice()));
    if (auto* ui = engine.system<engine::ui::UiSystem>()) renderer.addOverlay(*ui);
    return renderer;
}

int runHeadless(GameSession& session, const CommandLine& cl) {
    engine::Engine& engine = session.engine();
    // As a window of that size would show it: the portrait picture with bars beside or above it.
    placePicture(engine.screen(), {cl.window.width, cl.window.height}, kPictureShape);
    const double step = engine.clock().fixedDeltaTime();
    FrameStats stats;
    const HeadlessPace pace(cl.realTime);
    // Its destructor reports on each return below, and when an exception leaves the function.
    struct ReportDownloads {
        engine::Engine& engine;
        bool realTime;
        ~ReportDownloads() { reportUnfinishedDownloads(engine, realTime); }
    } reportDownloads{engine, cl.realTime};
    if (cl.screenshot) {
        engine::Renderer* renderer = engine.system<engine::Renderer>();
        if (!renderer) throw std::logic_error("a headless screenshot needs a renderer");
        while (!platform::quitRequested()) {
            // Decided before the frame is run, from the time it will end at. With a step of 0.02 s
            // and a shot at 1 s, the frame that starts at 0.98 s is the last; the tolerance
            // absorbs rounding in the summed steps.
            const bool last = engine.clock().time() + step >= cl.screenshot->atSeconds - kTimeTolerance;
            // Only the frame that will be captured is drawn; the ones before it just advance the
            // game.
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
    // The added half rounds to the nearest whole frame, so a quotient of 49.9999 gives 50 rather
    // than 49. With neither limit the count is -1 and the loop runs until a quit is requested.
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
constexpr int kPausedWaitMs = 250;

}  // namespace

// Gives the screen the picture's size and its place within the drawable area. The area is kept at
// 1 pixel or more a side, so a window shrunk to nothing does not pass on a zero.
void placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape) {
    const PictureRect picture = letterbox(drawable, shape);
    screen.setSize(picture.size.x, picture.size.y);
    screen.setPlacement(picture.origin.x, picture.origin.y, std::max(drawable.x, 1), std::max(drawable.y, 1));
}

// Hands the event translator the same origin as the screen, so that input and picture agree on
// where the bars end.
void placePicture(engine::Screen& screen, glm::ivec2 drawable, glm::vec2 shape, EventTranslator& events) {
    placePicture(screen, drawable, shape);
    events.setPictureOrigin(letterbox(drawable, shape).origin);
}

int runWindowed(GameSession& session, const CommandLine& cl, GlWindow& window) {
    engine::Engine& engine = session.engine();
    engine::Renderer* renderer = engine.system<engine::Renderer>();
    if (!renderer) throw std::logic_error("a window needs a renderer");
    engine.screen().setFullScreenHandler([&window](bool on) { window.setFullScreen(on); });
    // The full-screen handler refers to the caller's window, so it must be gone when this function
    // ends, however it ends. The pause is lifted too, so the engine is not left standing still.
    struct ClearHandler {
        engine::Engine& engine;
        ~ClearHandler() {
            engine.screen().setFullScreenHandler({});
            engine.application().setPaused(false);
        }
    } clearHandler{engine};

    EventTranslator events;
    FrameStats stats;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Without a working vsync the loop still keeps to the display's rate.
    const double displayFrame = cl.vsync && !window.vsync() ? 1.0 / window.refreshRate() : 0.0;
    uint64_t last = SDL_GetPerformanceCounter();
    // The first frame has no measured predecessor, so it takes the fixed step.
    float delta = engine.clock().fixedDeltaTime();
    const long long frameLimit = cl.frames ? *cl.frames : -1;
    // The counter moves only when a frame is played, so time spent paused does not use up
    // --frames.
    for (long long frame = 0; frameLimit < 0 || frame < frameLimit;) {
        bool redraw = false;
        SDL_Event e;
        const auto handle = [&](const SDL_Event& event) {
            const auto result = events.handle(event, engine.input(), window.windowSize(), window.drawableSize());
            if (result.quit) platform::requestQuit();
            if (result.fullScreen) engine.screen().setFullScreen(*result.fullScreen);
            redraw |= result.redraw;
        };
        // Blocks only while paused, going by the state the previous turn left; the loop below then
        // empties the queue in either case.
        if (engine.application().paused() && SDL_WaitEventTimeout(&e, kPausedWaitMs)) handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        if (platform::quitRequested()) break;
        events.setFullScreen(window.fullScreen());
        // Done every turn, after the events, because any of them may have changed the window's
        // size.
        placePicture(engine.screen(), window.drawableSize(), kPictureShape, events);
        engine.application().setPaused(events.applicationPaused());

        if (engine.application().paused()) {
            // The game stands still; an uncovered window gets its last picture again.
            if (redraw) {
                renderer->renderFrame();
                window.swap();
            }
            // Keeps the pause out of the next measurement. Without it the first interval after
            // resuming would contain the whole pause and the game would leap ahead.
            last = SDL_GetPerformanceCounter();
            continue;
        }

        engine.frame(delta);
        stats.frame();
        ++frame;
        const double time = engine.clock().time();
        // Frame lengths vary here, so this is the first frame at or past the time asked for. It is
        // captured before the swap, after which OpenGL leaves the back buffer's content undefined.
        if (cl.screenshot && time >= cl.screenshot->atSeconds - kTimeTolerance) {
            if (cl.stats) stats.print(time);
            return writeScreenshot(*renderer, *cl.screenshot, time);
        }
        window.swap();
        if (cl.seconds && time >= *cl.seconds - kTimeTolerance) break;

        const int idleRate = engine.application().idleFrameRate();
        // The longer of the two waits wins: a display at 60 and an idle rate of 30 give about 33
        // ms a frame. Zero means no waiting.
        const double minimumFrame = std::max(displayFrame, idleRate > 0 ? 1.0 / idleRate : 0.0);
        uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / frequency;
        if (elapsed < minimumFrame) {
            // The wait is cut to whole milliseconds, so 11.5 becomes 11. The time is then measured
            // again, and the next delta is what really passed, not what was planned.
            SDL_Delay(static_cast<Uint32>((minimumFrame - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / frequency;
        }
        last = now;
        delta = static_cast<float>(elapsed);
    }
    if (cl.stats) stats.print(engine.clock().time());
    // finish() refuses --frames or --seconds beside --screenshot, so for options it has checked,
    // getting here with a shot still due means the game quit early.
    if (cl.screenshot) return missedScreenshot(*cl.screenshot, engine.clock().time());
    return 0;
}

}  // namespace app
