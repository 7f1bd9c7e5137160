// The cost of drawing a level-sized scene: a pile of drops, a few solid and glass shapes, and a UI
// with text. The first argument is the number of drops; the second says how they are drawn: 0 as
// lit spheres (one instanced call), N as liquid (one smooth surface a type) of N types side by
// side, each with its own colour and pattern.
//   off-screen (no display):  ./RenderBench   (one core: LP_NUM_THREADS=1 taskset -c 3 ./RenderBench)
//   in a window under Xvfb:   xvfb-run -s "-screen 0 1280x1024x24" ./RenderBench
// With a display the window benchmark also runs; its frames include the buffer swap (no vsync),
// so its rate is the frames a second the window can show.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "platform/store/MemoryStore.h"

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::filesystem::path writeAssets(int drops, int liquids) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pinflow-render-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources/materials");
    std::filesystem::create_directory_symlink(app::defaultAssetsDir() / "fonts", dir / "fonts");
    const char* looks[] = {R"("color": "#30c040", "pattern": "dots")", R"("color": "#e04030", "pattern": "stripes")",
                           R"("color": "#3070e0", "pattern": "checks")", R"("color": "#e0c030", "pattern": "waves")",
                           R"("color": "#a040d0", "pattern": "rings")"};
    const int types = std::clamp(liquids, 1, 5);
    for (int t = 0; t < types; ++t)
        std::ofstream(dir / ("resources/materials/Drop" + std::to_string(t) + ".json"))
            << (liquids > 0 ? std::string(R"({"shader": "liquid", )") + looks[t] + "}"
                            : std::string(R"({"shader": "lit", "color": "#30c040"})"));
    std::ofstream(dir / "resources/materials/Pin.json") << R"({"shader": "lit", "color": "#c0c0c8"})";
    std::ofstream(dir / "resources/materials/Glass.json")
        << R"({"shader": "transparent", "color": [0.8, 0.9, 1, 0.2]})";
    std::string objects =
        R"({"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
        {"name": "Vessel", "position": [0, -1, 0.5], "scale": [3.2, 4.5, 1.2], "components": [{"type": "MeshRenderer", "material": "materials/Glass"}]},
        {"name": "Pin", "position": [0, 1.4, 0], "rotation": [0, 0, 90], "scale": [0.15, 2, 0.15], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "materials/Pin"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Level", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200]},
                                             {"type": "Text", "text": "LEVEL 12", "fontSize": 90, "color": "#ffffff"}]}]})";
    // Rows of 29 fill the vessel from the bottom; past 1000 drops the pile rises above it. Types
    // stand side by side, each in its own columns.
    for (int i = 0; i < drops; ++i)
        objects += R"(, {"name": "Drop", "position": [)" + std::to_string(-1.4 + (i % 29) * 0.1) + ", " +
                   std::to_string(-3.0 + (i / 29) * 0.1) +
                   R"(, 0.5], "scale": [0.1, 0.1, 0.1], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Drop)" +
                   std::to_string(i % 29 * types / 29) + R"("}]})";
    std::ofstream(dir / "scenes/Bench.json") << "{\"objects\": [" << objects << "]}";
    return dir;
}

// A world drawing into `window`, the scene loaded.
struct World {
    explicit World(const std::filesystem::path& assets) {
        app::registerAllComponents();
        engine::Engine::Options options;
        options.assetsDir = assets;
        options.store = &store;
        engine = std::make_unique<engine::Engine>(options);
        app::prepareEngine(*engine);
        renderer = &app::addRenderer(*engine, engine::makeGlRenderDevice());
        engine->screen().setSize(540, 960);
        engine->scenes().setBuildList({"scenes/Bench.json"});
        engine->scenes().loadSceneNow(0);
        engine->runFrames(2);  // uploads and text out of the way
    }
    platform::MemoryStore store;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
};

void run(benchmark::State& state, bool offscreen) {
    const int drops = static_cast<int>(state.range(0));
    const auto assets = writeAssets(drops, static_cast<int>(state.range(1)));
    {
        platform::GlWindow window(platform::WindowOptions{{540, 960}, offscreen, false});
        World world(assets);
        const double cpuBefore = processCpuSeconds();
        for (auto _ : state) {
            world.engine->frame(1.0f / 60.0f);
            if (offscreen) world.renderer->device().finish();
            else window.swap();
        }
        // The process's CPU time a frame, the rasterizer's threads included: steadier than the
        // wall time on a busy machine.
        state.counters["cpu_ms"] = 1000.0 * (processCpuSeconds() - cpuBefore) /
                                   static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["drops"] = drops;
        state.counters["meshCalls"] = static_cast<double>(world.renderer->lastFrame().meshCalls);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.SetLabel(window.driver());
    }
    std::filesystem::remove_all(assets);
}

void BM_OffscreenFrame(benchmark::State& state) { run(state, true); }
void BM_WindowFrame(benchmark::State& state) {
    if (!platform::displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run for the window figure");
        return;
    }
    run(state, false);
}

void dropCounts(benchmark::internal::Benchmark* b) {
    b->ArgNames({"drops", "liquid"});
    for (int liquid : {1, 0})
        for (int drops : {0, 250, 1000, 2000}) b->Args({drops, liquid});
    // Levels with several liquids: a surface a type.
    for (int drops : {1000, 2000}) b->Args({drops, 3});
}

BENCHMARK(BM_OffscreenFrame)->Apply(dropCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowFrame)->Apply(dropCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
