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

struct Drop {
    explicit Drop(const std::string& tag) : object("Drop") {
        object.setTag(tag);
        object.addComponent<LiquidDropHandler>();
        collider = &object.addComponent<engine::SphereCollider>();
    }
    engine::GameObject object;
    engine::SphereCollider* collider;
};

class StuckLevelTest : public testing::Test {
protected:
    StuckLevelTest() : level(kLevel) {
        level.start();
        level.object("GameManager").addComponent<StuckLevelWatch>();
    }
    GameManager& game() { return *GameManager::Instance; }
    void tap(const std::string& path) {
        const engine::GameObject& pin = level.object("Levels/Level1/" + path);
        engine::ScriptedInput(level.engine().input())
            .tap(glm::vec2(game().PlayAreaCamera->worldToScreenPoint(pin.transform().position())));
        level.world().frames(2);
    }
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
    level.world().seconds(5.0);
    EXPECT_EQ(game().m_GameState, GS::GamePlay) << "both pins can still be pulled";
    tap("Gate/Body");  // pulls the gate and locks the plug in: nothing is left to do
    level.world().seconds(1.5);
    EXPECT_EQ(game().m_GameState, GS::GamePlay) << "still within the pause";
    level.world().seconds(1.0);
    EXPECT_EQ(game().m_GameState, GS::LF);
    EXPECT_EQ(game().m_LossReason, GameManager::e_LossReason::Stuck);
    level.world().seconds(5.5);
    EXPECT_TRUE(level.object("LevelFail/Page").activeSelf());
    EXPECT_EQ(failReason(), LevelFailHandler::kStuckReason);
}

TEST_F(StuckLevelTest, AWonLevelOrOneLostByWrongDropsIsNeverCalledStuck) {
    struct Case {
        const char* name;
        const char* tag;
        int drops;
        GS state;
        const char* reason;
    };
    const Case cases[] = {
        {"won at 90 %", "Type1", 18, GS::LC, nullptr},
        {"ten wrong drops", "Type2", 10, GS::LF, "a wrong colour spoiled the mix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.start();
        level.object("GameManager").addComponent<StuckLevelWatch>();
        tap("Gate/Body");
        pour(c.tag, c.drops);
        level.world().seconds(6.0);
        EXPECT_EQ(game().m_GameState, c.state);
        EXPECT_EQ(game().m_LossReason, GameManager::e_LossReason::WrongDrops);
        if (c.reason) {
            EXPECT_EQ(failReason(), c.reason);
        }
    }
}

}  // namespace
