#include <gtest/gtest.h>

#include "boot/LoadingHandler.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics3D.h"
#include "game/LevelFixture.h"
#include "game/liquid/WaterCreator.h"

namespace {

// A spawner with a bare drop template (no body) so only the spawning is seen, plus a loading
// panel that the first sequence to end hides.
std::string levelWith(int rows, bool pipe) {
    return R"({"name": "Level", "components": [{"type": "LevelInfo", "LiquidList": ["Liquid"], "LiquidTagsList": [1]}],
      "children": [
        {"name": "Drop", "active": false, "components": [{"type": "LiquidDropHandler"}]},
        {"name": "PipeDrops"},
        {"name": "Loading", "components": [{"type": "LoadingHandler", "LoadingObj": "Loading/Panel"}], "children": [{"name": "Panel"}]},
        {"name": "Liquid", "active": false, "rotation": [0, 0, 90],
         "components": [{"type": "WaterCreator", "waterParticle": "Drop", "waterContainer": "PipeDrops", "rows": )" +
           std::to_string(rows) + R"(, "columns": 3, "isPipe": )" + (pipe ? "true" : "false") + "}]}]}";
}

struct SpawnCase {
    int rows;
    std::vector<size_t> perFrame;  // batch size after each frame from the level's start
};

TEST(LiquidTest, TheBatchComesFromFourSequencesSideBySideAndMakesExactlyRowsDrops) {
    for (const SpawnCase& c : {SpawnCase{10, {0, 4, 8, 9, 10, 10}}, SpawnCase{3, {0, 1, 2, 3, 3}}, SpawnCase{0, {0, 0}}}) {
        testing_support::LevelFixture level(levelWith(c.rows, false));
        level.start();  // frame 1: the level shows the spawner, whose start waits for frame 2
        const WaterCreator& spawner = *level.object("Levels/Level1/Liquid").getComponent<WaterCreator>();
        engine::GameObject& panel = level.object("Levels/Level1/Loading/Panel");
        std::vector<size_t> seen;
        for (size_t i = 0; i < c.perFrame.size(); ++i) {
            level.world().frames(1);
            seen.push_back(spawner.WaterDropsList.size());
        }
        EXPECT_EQ(seen, c.perFrame) << c.rows << " rows";
        // The three quarter sequences of 3 rows make nothing and end at once.
        EXPECT_FALSE(panel.activeSelf()) << c.rows << " rows";
    }
}

TEST(LiquidTest, APipeShootsOneDropEveryTwentiethOfASecondAlongItsRightAxisAndEachLivesFiveSeconds) {
    testing_support::LevelFixture level(levelWith(0, true));
    level.start();
    engine::GameObject& container = level.object("Levels/Level1/PipeDrops");
    level.world().seconds(1.0);
    // 0.05 s is three frames at 60 a second: one drop every third frame.
    EXPECT_NEAR(static_cast<double>(container.childCount()), 20.0, 1.0);
    level.world().seconds(5.0);
    EXPECT_NEAR(static_cast<double>(container.childCount()), 100.0, 2.0);
    EXPECT_EQ(container.child(0).transform().position(), level.object("Levels/Level1/Liquid").transform().position());
}

TEST(LiquidTest, APipeDropGetsTheSpawnersRightAxisAsItsVelocity) {
    testing_support::LevelFixture level(R"({"name": "Level", "components": [{"type": "LevelInfo", "LiquidList": ["Pipe"], "LiquidTagsList": [1]}],
      "children": [
        {"name": "Drop", "active": false, "scale": [0.24, 0.24, 0.24], "components": [{"type": "Rigidbody", "useGravity": false},
            {"type": "SphereCollider"}, {"type": "LiquidDropHandler"}]},
        {"name": "PipeDrops"},
        {"name": "Pipe", "active": false, "rotation": [0, 0, 90], "components": [{"type": "WaterCreator", "waterParticle": "Drop",
            "waterContainer": "PipeDrops", "rows": 0, "columns": 1, "isPipe": true, "velocityFactor": 4}]}]})");
    level.start();
    level.world().frames(4);
    engine::GameObject& container = level.object("Levels/Level1/PipeDrops");
    ASSERT_GE(container.childCount(), 1u);
    container.child(0).setActive(true);  // the template is hidden; copies of it are too
    level.world().frames(2);
    const glm::vec3 v = container.child(0).getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3);
    EXPECT_NEAR(v.y, 4.0f, 1e-3);  // turned 90 degrees: its right axis points up
}

}  // namespace
