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

namespace {

// A closed vessel 2 units wide inside, its floor's top at y = 0, and a spawner of `rows` round
// drops (radius 0.12) inside it, well above the floor.
std::string vesselWith(int rows) {
    return R"({"name": "Level", "components": [{"type": "LevelInfo", "LiquidList": ["Liquid"], "LiquidTagsList": [1]}],
      "children": [
        {"name": "Drop", "active": false, "scale": [0.24, 0.24, 0.24], "tag": "Type1",
         "components": [{"type": "Rigidbody", "mass": 0.05, "lockToPlane": true}, {"type": "SphereCollider"}, {"type": "LiquidDropHandler"}]},
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 1]}]},
        {"name": "Left", "position": [-1.5, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 6, 1]}]},
        {"name": "Right", "position": [1.5, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 6, 1]}]},
        {"name": "Liquid", "active": false, "position": [0.3, 2.5, 0],
         "components": [{"type": "WaterCreator", "waterParticle": "Drop", "rows": )" +
           std::to_string(rows) + R"(, "columns": 1, "isPipe": false}]}]})";
}

std::vector<glm::vec3> batchPositions(testing_support::LevelFixture& level) {
    std::vector<glm::vec3> out;
    for (const auto& drop : level.object("Levels/Level1/Liquid").getComponent<WaterCreator>()->WaterDropsList)
        if (drop) out.push_back(drop->transform().position());
    return out;
}

}  // namespace

TEST(LiquidTest, TheBatchStartsPackedInRowsOnTheVesselFloorApartAndInsideTheWalls) {
    constexpr float kRadius = 0.12f;
    testing_support::LevelFixture level(vesselWith(60));
    level.start();
    // The batch starts in the frame after the level; its first drops sit on the floor at once,
    // far below the spawner, before the physics has had a step to move them.
    level.world().frames(2);
    const std::vector<glm::vec3> first = batchPositions(level);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR(first.front().y, kRadius, 0.02f);

    level.world().frames(15);
    const std::vector<glm::vec3> made = batchPositions(level);
    ASSERT_EQ(made.size(), 60u);
    float highest = -1e9f;
    for (size_t i = 0; i < made.size(); ++i) {
        const glm::vec3& p = made[i];
        highest = std::max(highest, p.y);
        EXPECT_GT(p.y, kRadius - 0.02f) << i;
        EXPECT_GT(p.x, -1.0f + kRadius - 0.02f) << i;
        EXPECT_LT(p.x, 1.0f - kRadius + 0.02f) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::distance(p, made[j]), 1.9f * kRadius) << i << " and " << j;
    }
    // 2 units hold 7 or 8 drops a row: 60 drops stand 8 rows high, below the spawner at 2.5.
    EXPECT_LT(highest, 2.0f);
}

TEST(LiquidTest, TheSameSeedLaysTheSameBatchAndAnotherSeedJittersItDifferently) {
    auto layOut = [](uint64_t seed) {
        testing_support::LevelFixture level(vesselWith(30));
        level.engine().random().setSeed(seed);
        level.start();
        level.world().frames(30);
        return batchPositions(level);
    };
    const std::vector<glm::vec3> first = layOut(7), again = layOut(7), other = layOut(8);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}
