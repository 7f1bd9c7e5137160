// A level with no move left and its liquid at rest short of the win is lost after a short pause,
// through the same outcome as a loss by wrong drops, and the fail page says why.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/LevelFixture.h"
#include "game/collect/CollectingHandler.h"
#include "game/collect/StuckLevelWatch.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "screens/LevelFailHandler.h"

namespace {

using GS = GameManager::e_GameState;

// One blue collector for 20 drops (bodiless here: they count only when a test pours them), a
// gate pin and a pin the gate locks in.
const char* kLevel = R"({"name": "Level", "components": [{"type": "LevelInfo",
    "LiquidList": ["Blue"], "LiquidTagsList": [1], "CollectingHandlersList": ["Collector"], "CollectingHandlersTagList": [1]}],
  "children": [
    {"name": "Template", "active": false},
    {"name": "Blue", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 20, "columns": 1, "isPipe": false}]},
    {"name": "Collector", "components": [{"type": "CollectingHandler"}]},
    {"name": "Gate", "position": [-2, 3, 0], "components": [{"type": "MainPinHandler", "MainObj": "Gate/Body", "targetPoint": "Gate/Out"}],
     "children": [{"name": "Body", "components": [{"type": "PinPuller", "pinToFreez": "Plug/Body", "freezPinToOrigin": true},
                                                   {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
                  {"name": "Out", "position": [-3, 0, 0]}]},
    {"name": "Plug", "position": [2, 3, 0], "components": [{"type": "MainPinHandler", "MainObj": "Plug/Body", "targetPoint": "Plug/Out"}],
     "children": [{"name": "Body", "components": [{"type": "PinPuller"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
                  {"name": "Out", "position": [3, 0, 0]}]}
  ]})";

// One drop made outside the level. Its collider pointer refers to a component held by its own
// object, so it may be used only as long as the Drop lives.
struct Drop {
    explicit Drop(const std::string& tag) : object("Drop") {
        object.setTag(tag);
        object.addComponent<LiquidDropHandler>();
        collider = &object.addComponent<engine::SphereCollider>();
    }
    engine::GameObject object;
    engine::SphereCollider* collider;
};

// Runs kLevel with a StuckLevelWatch on the GameManager object. Members are destroyed in reverse
// order, so the drops go while the level is still there.
class StuckLevelTest : public testing::Test {
protected:
    StuckLevelTest() : level(kLevel) {
        // The level is started first because the GameManager object that carries the watch is
        // looked up in it by name.
        level.start();
        level.object("GameManager").addComponent<StuckLevelWatch>();
    }
    GameManager& game() { return *GameManager::Instance; }
    // Works out the tap point from the pin's world position through the play area camera, so a
    // test names a pin and needs no pixel numbers. The two frames afterwards let the game take in
    // the tap before the test looks at the result.
    void tap(const std::string& path) {
        const engine::GameObject& pin = level.object("Levels/Level1/" + path);
        engine::ScriptedInput(level.engine().input())
            .tap(glm::vec2(game().PlayAreaCamera->worldToScreenPoint(pin.transform().position())));
        level.world().frames(2);
    }
    // Hands drops straight to the collector's trigger callback, so they count without having to
    // fall into it. Every call makes new Drop objects, and they stay in the list until the fixture
    // goes, so a collider the collector has seen is not destroyed halfway through a test. The
    // unique_ptr keeps a drop at its address when the vector grows.
    void pour(const std::string& tag, int count) {
        auto& collector = *level.object("Levels/Level1/Collector").getComponent<CollectingHandler>();
        for (int i = 0; i < count; ++i) {
            drops.push_back(std::make_unique<Drop>(tag));
            collector.onTriggerEnter(*drops.back()->collider);
        }
    }
    std::string failReason() { return level.object("LevelFail/Page/Reason").getComponent<engine::ui::Text>()->text; }

    testing_support::LevelFixture level;
    std::vector<std::unique_ptr<Drop>> drops;
};

TEST_F(StuckLevelTest, ALevelWithNoMoveLeftIsLostAfterAShortPauseAndTheFailPageSaysTheLiquidIsStuck) {
    pour("Type1", 8);  // 40 %
    // Five seconds is well beyond the pause measured below, so a watch that overlooked the free
    // pins would already have ended the level here.
    level.world().seconds(5.0);
    EXPECT_EQ(game().m_GameState, GS::GamePlay) << "both pins can still be pulled";
    tap("Gate/Body");  // pulls the gate and locks the plug in: nothing is left to do
    // Together with the next wait this brackets the pause: the level is still on 1.5 seconds after
    // the tap and lost at 2.5 seconds.
    level.world().seconds(1.5);
    EXPECT_EQ(game().m_GameState, GS::GamePlay) << "still within the pause";
    level.world().seconds(1.0);
    EXPECT_EQ(game().m_GameState, GS::LF);
    EXPECT_EQ(game().m_LossReason, GameManager::e_LossReason::Stuck);
    // The page is looked at only 5.5 seconds after the loss is seen, which leaves time for it to
    // come up.
    level.world().seconds(5.5);
    EXPECT_TRUE(level.object("LevelFail/Page").activeSelf());
    EXPECT_EQ(failReason(), LevelFailHandler::kStuckReason);
}

// A pipe pours onto the ground for as long as the level is shown; one plug is the only move.
const char* kPipeLevel = R"({"name": "Level", "components": [{"type": "LevelInfo",
    "LiquidList": ["Blue", "Pipe"], "LiquidTagsList": [1, 3], "CollectingHandlersList": ["Collector"], "CollectingHandlersTagList": [1]}],
  "children": [
    {"name": "Template", "active": false},
    {"name": "Blue", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 20, "columns": 1, "isPipe": false}]},
    {"name": "Ground", "position": [0, -4, 0], "scale": [10, 0.2, 1], "components": [{"type": "BoxCollider"}]},
    {"name": "PipeDrops"},
    {"name": "Pipe", "active": false, "position": [3, 2, 0], "rotation": [0, 0, -90], "components": [{"type": "WaterCreator",
        "waterParticle": "resources:drops/test", "waterContainer": "PipeDrops", "rows": 0, "columns": 1, "isPipe": true}]},
    {"name": "Collector", "components": [{"type": "CollectingHandler"}]},
    {"name": "Plug", "position": [2, 3, 0], "components": [{"type": "MainPinHandler", "MainObj": "Plug/Body", "targetPoint": "Plug/Out"}],
     "children": [{"name": "Body", "components": [{"type": "PinPuller"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
                  {"name": "Out", "position": [3, 0, 0]}]}
  ]})";

// Unlike the fixture's Drop, this one has a Rigidbody, so it really falls and moves. That matters
// here, since the test is about liquid that does not come to rest.
constexpr const char* kPipeDrop = R"({"name": "Drop", "scale": [0.24, 0.24, 0.24], "components": [
    {"type": "Rigidbody", "mass": 0.05, "drag": 0.1, "angularDrag": 0.5, "lockToPlane": true},
    {"type": "SphereCollider", "radius": 0.5, "friction": 0.05, "restitution": 0.0}, {"type": "LiquidDropHandler"}]})";

// Builds its own LevelFixture because it needs another level and a resource file in place before
// the start. Pulling the plug uses up the only move, while the pipe goes on making drops.
TEST(StuckPipeLevelTest, APipesEndlessStreamDoesNotKeepASettledLevelFromBeingLost) {
    testing_support::LevelFixture level(kPipeLevel);
    // The path matches the pipe's waterParticle, "resources:drops/test", and the file is written
    // before start() so that it is there when the level asks for it.
    level.dir.write("resources/drops/test.json", kPipeDrop);
    level.start();
    level.object("GameManager").addComponent<StuckLevelWatch>();
    GameManager& game = *GameManager::Instance;
    const engine::GameObject& plug = level.object("Levels/Level1/Plug/Body");
    engine::ScriptedInput(level.engine().input())
        .tap(glm::vec2(game.PlayAreaCamera->worldToScreenPoint(plug.transform().position())));
    level.world().seconds(2.0);
    // Without this check the test could pass on a pipe that pours nothing, which would say nothing
    // about moving drops.
    ASSERT_GT(level.object("Levels/Level1/PipeDrops").childCount(), 10u) << "the stream is pouring";
    level.world().seconds(4.0);
    EXPECT_EQ(game.m_GameState, GS::LF) << "no move left and no batch moving: only the stream is";
    EXPECT_EQ(game.m_LossReason, GameManager::e_LossReason::Stuck);
}

// In both cases the gate is pulled, so no move is left, and then the poured drops decide the
// level. The watch must not replace that outcome with its own.
TEST_F(StuckLevelTest, AWonLevelOrOneLostByWrongDropsIsNeverCalledStuck) {
    struct Case {
        const char* name;
        const char* tag;
        int drops;
        GS state;
        const char* reason;
    };
    // The collector wants 20 drops, so 18 make 90 %. Its tag list holds only 1, so drops tagged
    // Type2 are wrong for it.
    const Case cases[] = {
        {"won at 90 %", "Type1", 18, GS::LC, nullptr},
        {"ten wrong drops", "Type2", 10, GS::LF, "a wrong colour spoiled the mix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is started again for every case, and the watch is added after the start as in
        // the constructor, so a case does not build on the outcome of the one before.
        level.start();
        level.object("GameManager").addComponent<StuckLevelWatch>();
        tap("Gate/Body");
        pour(c.tag, c.drops);
        // Six seconds is longer than the pause before a stuck loss, so a watch that still acted
        // after the end would show up in the checks below.
        level.world().seconds(6.0);
        EXPECT_EQ(game().m_GameState, c.state);
        // The won level is expected to hold WrongDrops as well, so this value alone is no sign of
        // a loss. What the check rules out is Stuck.
        EXPECT_EQ(game().m_LossReason, GameManager::e_LossReason::WrongDrops);
        if (c.reason) {
            EXPECT_EQ(failReason(), c.reason);
        }
    }
}

}  // namespace
