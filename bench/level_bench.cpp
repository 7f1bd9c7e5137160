// A level headless with 250, 1000 and 2000 drops: the mean and 99th-percentile cost of one
// frame (physics step plus every game component) beside the cost of the physics library's own
// step in the same frames: while the new pile settles, once it has fallen asleep, and while it
// pours after its pin is pulled. Also says how long the pile took to fall asleep and counts the
// drops that got through a wall or the floor of the vessel.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/render/Camera.h"
#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics3D.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "game/pins/MainPinHandler.h"
#include "game/pins/PinPuller.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr float kHalfWidth = 4.2f;  // inside of the vessel
constexpr float kFloorTop = -2.0f;

std::string levelFile(int drops) {
    const float height = static_cast<float>(drops) * 0.06f / (2.0f * kHalfWidth) + 3.0f;
    const float mid = kFloorTop + height / 2.0f;
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, R"({"name": "Bench", "components": [{"type": "LevelInfo",
      "LiquidList": ["Liquid"], "LiquidTagsList": [1], "CollectingHandlersList": ["Collector"], "CollectingHandlersTagList": [1]}],
      "children": [
        {"include": "levels/parts/wall.json", "name": "Left", "position": [%f, %f, 0], "scale": [0.3, %f, 1]},
        {"include": "levels/parts/wall.json", "name": "Right", "position": [%f, %f, 0], "scale": [0.3, %f, 1]},
        {"name": "Liquid", "active": false, "position": [0, %f, 0],
         "components": [{"type": "WaterCreator", "waterParticle": "resources:drops/type1", "rows": %d, "columns": 1, "isPipe": false}]},
        {"name": "Pin", "position": [0, %f, 0],
         "components": [{"type": "MainPinHandler", "MainObj": "Pin/Body", "targetPoint": "Pin/Out"}],
         "children": [{"name": "Body", "scale": [%f, 0.3, 0.8], "components": [{"type": "PinPuller"},
             {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
           {"name": "Out", "position": [10, 0, 0]}]},
        {"include": "levels/parts/collector.json", "name": "Collector", "position": [0, -9, 0]},
        {"include": "levels/parts/ground.json", "name": "Ground", "position": [0, -11, 0], "scale": [30, 0.6, 2]}]})",
                  -kHalfWidth - 0.15f, mid, height, kHalfWidth + 0.15f, mid, height, kFloorTop + 1.0f, drops,
                  kFloorTop - 0.15f, 2.0f * kHalfWidth + 0.6f);
    return buffer;
}

constexpr double kSleepLimit = 30.0;

bool pileAsleep(engine::Engine& engine) {
    std::vector<engine::Rigidbody*> bodies;
    engine.find("Level/Liquid")->getComponentsInChildren(bodies);
    return std::all_of(bodies.begin(), bodies.end(), [](const engine::Rigidbody* b) { return b->isSleeping(); });
}

struct Figures {
    double meanFrame = 0, p99Frame = 0, meanLibrary = 0;
};

// Times `frames` frames. `after`, called untimed after each, may say when to stop sooner.
template <class After>
Figures measure(engine::Engine& engine, int frames, After after) {
    std::vector<double> frame, library;
    auto* physics = engine.system<engine::Physics3D>();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.runFrames(1);
        frame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        library.push_back(physics->lastLibraryStepSeconds() * 1000.0);
        if (!after()) break;
    }
    Figures f;
    f.meanFrame = std::accumulate(frame.begin(), frame.end(), 0.0) / frame.size();
    f.meanLibrary = std::accumulate(library.begin(), library.end(), 0.0) / library.size();
    std::sort(frame.begin(), frame.end());
    f.p99Frame = frame[std::min(frame.size() - 1, static_cast<size_t>(frame.size() * 0.99))];
    return f;
}

Figures measure(engine::Engine& engine, int frames) {
    return measure(engine, frames, [] { return true; });
}

void report(const char* phase, int drops, const Figures& f) {
    std::printf("%5d drops %-8s frame mean %6.2f ms  p99 %6.2f ms | library step %6.2f ms | layer adds %5.1f %%\n",
                drops, phase, f.meanFrame, f.p99Frame, f.meanLibrary,
                f.meanLibrary > 0 ? (f.meanFrame - f.meanLibrary) / f.meanLibrary * 100.0 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setEnabled(false);
    app::registerAllComponents();
    const auto dir = std::filesystem::temp_directory_path() / ("pinflow-level-bench-" + std::to_string(::getpid()));
    std::vector<int> counts = {250, 1000, 2000};
    if (argc > 1) counts = {std::atoi(argv[1])};
    for (int drops : counts) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::copy(app::defaultAssetsDir() / "levels/parts", dir / "levels/parts");
        std::filesystem::copy(app::defaultAssetsDir() / "resources", dir / "resources",
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir / "levels/bench.json") << levelFile(drops);
        std::ofstream(dir / "scene.json") << R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 12}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "PlayAreaCamera": "Camera", "LevelsList": ["Level"],
              "LvlRewards": [1], "CharacterMaterials": ["materials/character_type1", "materials/character_type2", "materials/character_type3", "materials/character_type4", "materials/character_type5"],
              "BaseMaterials": ["materials/base_type1", "materials/base_type2", "materials/base_type3", "materials/base_type4", "materials/base_type5"]}]},
            {"name": "Menu", "components": [{"type": "MenuPageHandler"}]},
            {"include": "levels/bench.json", "name": "Level", "active": false}]})";
        platform::MemoryStore store;
        engine::Engine::Options options;
        options.assetsDir = dir;
        options.store = &store;
        engine::Engine engine(options);
        app::prepareEngine(engine);
        engine.scenes().setBuildList({"scene.json"});
        engine.scenes().loadSceneNow(0);
        // Four drops a frame appear; the pile settles, falls asleep if it can, then rests.
        engine.runFrames(drops / 4 + 10);
        const double settled = engine.clock().time();
        // Settling lasts until the pile sleeps, or five seconds when it does not.
        report("settling", drops, measure(engine, 300, [&] { return !pileAsleep(engine); }));
        while (!pileAsleep(engine) && engine.clock().time() - settled < kSleepLimit) engine.runFrames(1);
        if (pileAsleep(engine))
            std::printf("%5d drops           asleep %.1f s after the last drop appeared\n", drops,
                        engine.clock().time() - settled);
        else
            std::printf("%5d drops           still awake %.0f s after the last drop appeared\n", drops, kSleepLimit);
        report("resting", drops, measure(engine, 300));
        auto countDrops = [&](auto outside) {
            std::vector<engine::Rigidbody*> bodies;
            engine.find("Level/Liquid")->getComponentsInChildren(bodies);
            size_t n = 0;
            for (const engine::Rigidbody* b : bodies) n += outside(b->transform().position());
            return std::make_pair(n, bodies.size());
        };
        const auto [belowFloor, resting] =
            countDrops([](glm::vec3 p) { return p.y < kFloorTop - 0.3f || std::abs(p.x) > kHalfWidth + 0.3f; });
        std::printf("%5d drops           %zu of %zu resting drops got out of the closed vessel\n", drops, belowFloor, resting);

        engine::GameObject* pin = engine.find("Level/Pin/Body");
        const glm::vec2 at = glm::vec2(GameManager::Instance->PlayAreaCamera->worldToScreenPoint(pin->transform().position()));
        engine::ScriptedInput(engine.input()).tap(at);
        report("pouring", drops, measure(engine, 300));

        const auto [throughWalls, poured] =
            countDrops([](glm::vec3 p) { return p.y > kFloorTop && std::abs(p.x) > kHalfWidth + 0.3f; });
        std::printf("%5d drops           %zu of %zu drops went through a wall while pouring\n", drops, throughWalls, poured);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
