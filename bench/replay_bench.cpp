// What recording a replay costs a frame: the same level frame by frame with and without a
// recorder attached (the recorder hears every frame and input event and copies the input state),
// and the recorder's own work alone per frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "checker/replay/ReplayRecorder.h"
#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr int kGameScene = 1;

struct LevelFrames {
    platform::MemoryStore store;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<app::ReplayRecorder> recorder;

    LevelFrames(int level, bool recording) {
        platform::log::setEnabled(false);
        store.setInt("SelectedLevel", level);
        app::registerAllComponents();
        engine::Engine::Options options;
        options.assetsDir = app::defaultAssetsDir();
        options.store = &store;
        engine = std::make_unique<engine::Engine>(options);
        app::prepareEngine(*engine);
        engine->scenes().setBuildList(app::buildList());
        if (recording)
            recorder = std::make_unique<app::ReplayRecorder>(
                *engine, std::filesystem::temp_directory_path() / "pinflow-replay-bench");
        engine->scenes().loadSceneNow(kGameScene);
        engine->runFrames(120);  // the liquid is in and settling
    }
    ~LevelFrames() { recorder.reset(); }
};

void BM_LevelFrame(benchmark::State& state) {
    LevelFrames level(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) level.engine->frame(level.engine->clock().fixedDeltaTime());
    state.SetLabel(state.range(1) ? "recording" : "not recording");
}
BENCHMARK(BM_LevelFrame)->ArgsProduct({{2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond)->Iterations(600);

// The recorder's share alone: an engine with nothing in it, so the frame is almost only the hook.
void BM_EmptyFrame(benchmark::State& state) {
    platform::MemoryStore store;
    engine::Engine::Options options;
    options.assetsDir = app::defaultAssetsDir();
    options.store = &store;
    engine::Engine engine(options);
    std::unique_ptr<app::ReplayRecorder> recorder;
    if (state.range(0))
        recorder = std::make_unique<app::ReplayRecorder>(engine, std::filesystem::temp_directory_path() /
                                                                      "pinflow-replay-bench");
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.SetLabel(state.range(0) ? "recording" : "not recording");
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
