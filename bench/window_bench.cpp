// A level of 1000, 2000 and 5000 drops played in a window through the real game loop, drawing
// included: the frame time (game frame, drawing and buffer swap, no vsync) while the batch
// appears and settles, once it rests and while it pours after its pin is pulled, with each
// phase's worst frame (the level's first frame, which builds the level, left out), and how many
// drops got out of the closed vessel or through a wall. Each frame is
// given the real time the last one took, as in the game, so a slow frame runs more physics steps
// (up to the maximum frame time).
//
//   window_bench [drops...]      (default: 1000 2000 5000)
// With no display it draws into SDL's off-screen window (the software renderer); under a virtual
// X server (xvfb-run) into a real one.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "session/BenchLevel.h"
#include "session/EngineSetup.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double mean = 0, median = 0, p99 = 0, worst = 0, gameSeconds = 0, wallSeconds = 0;
    int frames = 0;
};

// Plays frames until `done` says so, each given the time the one before took.
template <class Done>
Figures play(engine::Engine& engine, platform::GlWindow& window, Done done, bool skipFirst = false) {
    std::vector<double> ms;
    const double gameStart = engine.clock().time();
    const auto wallStart = Clock::now();
    auto last = wallStart;
    float delta = engine.clock().fixedDeltaTime();
    while (!done(static_cast<int>(ms.size()))) {
        engine.frame(delta);
        // The frame's drawing finishes inside the frame that asked for it. An off-screen window's
        // swap waits for nothing, so the software rasteriser would otherwise keep the frames
        // without liquid queued until the first liquid's picture upload ran them all in one.
        if (engine::Renderer* renderer = engine::Renderer::current()) renderer->device().finish();
        window.swap();
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        ms.push_back(seconds * 1000.0);
        delta = static_cast<float>(seconds);
        last = now;
    }
    Figures f;
    f.frames = static_cast<int>(ms.size());
    f.gameSeconds = engine.clock().time() - gameStart;
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (skipFirst && !ms.empty()) ms.erase(ms.begin());
    if (ms.empty()) return f;
    f.worst = *std::max_element(ms.begin(), ms.end());
    f.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
    return f;
}

void report(int drops, const char* phase, const Figures& f) {
    std::printf("%5d drops %-9s %5d frames  mean %6.2f ms  median %6.2f ms  p99 %6.2f ms  worst %6.2f ms  (%4.1f fps; "
                "game ran at %.2f x real time)\n",
                drops, phase, f.frames, f.mean, f.median, f.p99, f.worst, f.mean > 0 ? 1000.0 / f.mean : 0.0,
                f.wallSeconds > 0 ? f.gameSeconds / f.wallSeconds : 0.0);
}

void run(int drops, platform::GlWindow& window) {
    const bench_level::Assets assets(drops);
    platform::MemoryStore store;
    engine::Engine::Options options;
    options.assetsDir = assets.dir();
    options.store = &store;
    engine::Engine engine(options);
    app::prepareEngine(engine);
    app::addRenderer(engine, engine::makeGlRenderDevice());
    const glm::ivec2 size = window.drawableSize();
    engine.screen().setSize(size.x, size.y);
    bench_level::start(engine);

    // Until the last drop has appeared (game time, which a slow machine stretches) and the pile
    // sleeps, or for 10 s of game time after the last drop: 5000 drops take 21 s to appear, so a
    // limit counted from the start would have the pile "resting" while it still grows.
    const double appearing = drops / 4.0 / 60.0;
    report(drops, "settling", play(engine, window, [&](int) {
               const double t = engine.clock().time();
               return t > appearing + 10.0 ||
                      (t > appearing + 0.5 && bench_level::pileAsleep(engine));
           }, true));
    report(drops, "resting", play(engine, window, [](int frames) { return frames >= 180; }));
    const size_t escaped = bench_level::count(engine, [](glm::vec3 p) {
        return p.y < bench_level::kFloorTop - 0.3f || std::abs(p.x) > bench_level::kHalfWidth + 0.3f;
    });
    bench_level::pullPin(engine);
    report(drops, "pouring", play(engine, window, [](int frames) { return frames >= 180; }));
    const size_t throughWalls = bench_level::count(engine, [](glm::vec3 p) {
        return p.y > bench_level::kFloorTop && std::abs(p.x) > bench_level::kHalfWidth + 0.3f;
    });
    std::printf("%5d drops           %zu got out of the closed vessel while it rested, %zu went through a wall pouring\n",
                drops, escaped, throughWalls);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setEnabled(false);
    app::registerAllComponents();
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 2000, 5000};
    const bool offscreen = !platform::displayAvailable();
    platform::GlWindow window(platform::WindowOptions{{540, 960}, offscreen, false});
    std::printf("drawing into %s window (%s), 540 x 960, no vsync\n", offscreen ? "an off-screen" : "a real",
                window.driver().c_str());
    for (int drops : counts) run(drops, window);
    return 0;
}
