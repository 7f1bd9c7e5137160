// A level headless with 250, 1000 and 2000 drops, through the real game: the mean and
// 99th-percentile cost of one frame (the physics step plus every game component) beside the cost
// of Bullet's own step on the same bodies in the same frames, in four phases: while the drops
// appear (four a frame), while the new pile settles, once it has fallen asleep, and while it
// pours after its pin is pulled. Also says how
// long the pile took to fall asleep, counts the drops that got through a wall or the floor of the
// vessel, and how many times faster than real time the whole run went.
//
//   level_bench [--rest-frames N] [drops...]      (default: 250 1000 2000; resting 300 frames)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "session/BenchLevel.h"
#include "session/EngineSetup.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSleepLimit = 30.0;
constexpr int kSettleFrames = 300;
constexpr int kPourFrames = 300;

struct Figures {
    double meanFrame = 0, p99Frame = 0, meanLibrary = 0;
};

// Times up to `frames` frames; `after`, called untimed after each, may say to stop sooner. With
// `skipFirst` the first frame runs untimed: the level's first frame, which sets the level up.
template <class After>
Figures measure(engine::Engine& engine, int frames, After after, bool skipFirst = false) {
    std::vector<double> frame, library;
    auto* physics = engine.system<engine::Physics3D>();
    if (skipFirst) engine.runFrames(1);
    for (int i = skipFirst ? 1 : 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        engine.runFrames(1);
        frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        library.push_back(physics->lastLibraryStepSeconds() * 1000.0);
        if (!after()) break;
    }
    Figures f;
    f.meanFrame = std::accumulate(frame.begin(), frame.end(), 0.0) / static_cast<double>(frame.size());
    f.meanLibrary = std::accumulate(library.begin(), library.end(), 0.0) / static_cast<double>(library.size());
    std::sort(frame.begin(), frame.end());
    f.p99Frame = frame[std::min(frame.size() - 1, static_cast<size_t>(static_cast<double>(frame.size()) * 0.99))];
    return f;
}

void report(const char* phase, int drops, const Figures& f) {
    std::printf("%5d drops %-9s frame mean %6.2f ms  p99 %6.2f ms | Bullet step %6.2f ms | frame / Bullet %5.3f\n",
                drops, phase, f.meanFrame, f.p99Frame, f.meanLibrary,
                f.meanLibrary > 0 ? f.meanFrame / f.meanLibrary : 0.0);
}

void run(int drops, int restFrames) {
    const bench_level::Assets assets(drops);
    platform::MemoryStore store;
    engine::Engine::Options options;
    options.assetsDir = assets.dir();
    options.store = &store;
    engine::Engine engine(options);
    app::prepareEngine(engine);
    const auto wallStart = Clock::now();
    bench_level::start(engine);
    const double gameStart = engine.clock().time();

    // Four drops a frame appear; the pile settles, falls asleep if it can, then rests.
    report("appearing", drops, measure(engine, drops / 4 + 10, [] { return true; }, true));
    const double appeared = engine.clock().time();
    report("settling", drops, measure(engine, kSettleFrames, [&] { return !bench_level::pileAsleep(engine); }));
    while (!bench_level::pileAsleep(engine) && engine.clock().time() - appeared < kSleepLimit) engine.runFrames(1);
    if (bench_level::pileAsleep(engine))
        std::printf("%5d drops          asleep %.1f s after the last drop appeared, %.1f s after the level began\n",
                    drops, engine.clock().time() - appeared, engine.clock().time() - gameStart);
    else
        std::printf("%5d drops          still awake %.0f s after the last drop appeared\n", drops, kSleepLimit);
    report("resting", drops, measure(engine, restFrames, [] { return true; }));
    const size_t escaped = bench_level::count(engine, [](glm::vec3 p) {
        return p.y < bench_level::kFloorTop - 0.3f || std::abs(p.x) > bench_level::kHalfWidth + 0.3f;
    });
    std::printf("%5d drops          %zu of %zu resting drops got out of the closed vessel\n", drops, escaped,
                bench_level::drops(engine).size());

    bench_level::pullPin(engine);
    report("pouring", drops, measure(engine, kPourFrames, [] { return true; }));
    const size_t throughWalls = bench_level::count(engine, [](glm::vec3 p) {
        return p.y > bench_level::kFloorTop && std::abs(p.x) > bench_level::kHalfWidth + 0.3f;
    });
    std::printf("%5d drops          %zu drops went through a wall while pouring\n", drops, throughWalls);

    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double game = engine.clock().time() - gameStart;
    std::printf("%5d drops          whole run: %.1f s of game time in %.2f s: %.1f x real time\n", drops, game, wall,
                game / wall);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setEnabled(false);
    app::registerAllComponents();
    std::vector<int> counts;
    int restFrames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rest-frames") == 0 && i + 1 < argc) restFrames = std::atoi(argv[++i]);
        else counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) counts = {250, 1000, 2000};
    for (int drops : counts) run(drops, restFrames);
    return 0;
}
