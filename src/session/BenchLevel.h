#pragma once

// A level for the benchmarks: one closed vessel of `drops` drops of one type whose floor is a pin,
// above a collector. Written with the shipped level parts and drop templates into a folder of its
// own, with a scene that holds only what a level needs.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"

namespace bench_level {

constexpr float kHalfWidth = 4.2f;  // inside of the vessel
constexpr float kFloorTop = -2.0f;

inline std::string levelFile(int drops) {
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
             {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"},
             {"type": "MeshRenderer", "mesh": "Cube", "material": "materials/pin"}]},
           {"name": "Out", "position": [10, 0, 0]}]},
        {"include": "levels/parts/collector.json", "name": "Collector", "position": [0, -9, 0]},
        {"include": "levels/parts/ground.json", "name": "Ground", "position": [0, -11, 0], "scale": [30, 0.6, 2]}]})",
                  -kHalfWidth - 0.15f, mid, height, kHalfWidth + 0.15f, mid, height, kFloorTop + 1.0f, drops,
                  kFloorTop - 0.15f, 2.0f * kHalfWidth + 0.6f);
    return buffer;
}

// A folder with the level, the parts and templates it uses and a scene "scene.json" around it;
// removed with the object.
class Assets {
public:
    explicit Assets(int drops)
        : dir_(std::filesystem::temp_directory_path() /
               ("pinflow-bench-level-" + std::to_string(::getpid()) + "-" + std::to_string(drops))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::copy(app::defaultAssetsDir() / "levels/parts", dir_ / "levels/parts");
        std::filesystem::copy(app::defaultAssetsDir() / "resources", dir_ / "resources",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory_symlink(app::defaultAssetsDir() / "fonts", dir_ / "fonts");
        std::ofstream(dir_ / "levels/bench.json") << levelFile(drops);
        std::ofstream(dir_ / "scene.json") << R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 12}]},
            {"name": "Light", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "PlayAreaCamera": "Camera", "LevelsList": ["Level"],
              "LvlRewards": [1], "CharacterMaterials": ["materials/character_type1", "materials/character_type2", "materials/character_type3", "materials/character_type4", "materials/character_type5"],
              "BaseMaterials": ["materials/base_type1", "materials/base_type2", "materials/base_type3", "materials/base_type4", "materials/base_type5"]}]},
            {"name": "Menu", "components": [{"type": "MenuPageHandler"}]},
            {"include": "levels/bench.json", "name": "Level", "active": false}]})";
    }
    ~Assets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Loads the scene into a prepared engine: the level starts and its batch begins to appear.
inline void start(engine::Engine& engine) {
    engine.scenes().setBuildList({"scene.json"});
    engine.scenes().loadSceneNow(0);
}

inline std::vector<engine::Rigidbody*> drops(engine::Engine& engine) {
    std::vector<engine::Rigidbody*> bodies;
    engine.find("Level/Liquid")->getComponentsInChildren(bodies);
    return bodies;
}

inline bool pileAsleep(engine::Engine& engine) {
    const std::vector<engine::Rigidbody*> bodies = drops(engine);
    return std::all_of(bodies.begin(), bodies.end(), [](const engine::Rigidbody* b) { return b->isSleeping(); });
}

// Drops of the pile for which `outside(position)` holds.
template <class Outside>
size_t count(engine::Engine& engine, Outside outside) {
    size_t n = 0;
    for (const engine::Rigidbody* b : drops(engine)) n += outside(b->transform().position());
    return n;
}

// Taps the pin, which slides out of the vessel's floor.
inline void pullPin(engine::Engine& engine) {
    engine::GameObject* pin = engine.find("Level/Pin/Body");
    const glm::vec2 at =
        glm::vec2(GameManager::Instance->PlayAreaCamera->worldToScreenPoint(pin->transform().position()));
    engine::ScriptedInput(engine.input()).tap(at);
}

}  // namespace bench_level
