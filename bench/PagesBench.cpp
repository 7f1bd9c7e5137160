// The cost of a frame of the real game with a page open: the menu, and the settings page over
// it, drawn off-screen at 540 x 960 (the software renderer without a GPU).
//   ./PagesBench
// PINFLOW_ASSETS names another assets folder, to compare two versions of the pages.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "session/GameSession.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "screens/SettingsPageHandler.h"

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void run(benchmark::State& state, bool settings) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinflow-pages-bench-" + std::to_string(std::random_device{}()));
    {
        platform::GlWindow window(platform::WindowOptions{{540, 960}, true, false});
        app::CommandLine cl;
        cl.headless = true;
        cl.dataDir = data;
        if (const char* assets = std::getenv("PINFLOW_ASSETS"); assets && *assets) cl.assetsDir = assets;
        app::GameSession session(cl);
        engine::Renderer& renderer = app::addRenderer(session.engine(), engine::makeGlRenderDevice());
        engine::Engine& engine = session.engine();
        engine.screen().setSize(540, 960);
        renderer.setDrawing(false);
        session.start();
        engine.runSeconds(4.5);  // the start-up, then the menu
        if (settings && SettingsPageHandler::_Instance) SettingsPageHandler::_Instance->Open(true);
        engine.runSeconds(1.5);  // the pop-ins settle
        renderer.setDrawing(true);
        engine.runFrames(2);
        const double cpuBefore = processCpuSeconds();
        for (auto _ : state) {
            engine.frame(1.0f / 60.0f);
            renderer.device().finish();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        // The process's CPU time a frame, the rasterizer's threads included: steadier than the
        // wall time on a busy machine.
        state.counters["cpu_ms"] =
            1000.0 * (processCpuSeconds() - cpuBefore) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }
    std::filesystem::remove_all(data);
}

void BM_MenuFrame(benchmark::State& state) { run(state, false); }
void BM_SettingsOverMenuFrame(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsOverMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
