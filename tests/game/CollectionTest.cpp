/*
 * Plays levels through drop collection and checks the counts, percentages, win and loss, character
 * animation and colour, and the pages that follow. A fixture writes and starts a small level;
 * tests then hand drops straight to a collector's trigger callback, so no physics has to carry
 * them there. The collector's counts feed the game manager's totals, which decide the game state,
 * and the follow-ups run on world time that the tests advance by hand. The manager and pages are
 * reached through static instances, so a level must be started before they are read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Text.h"
#include "game/LevelFixture.h"
#include "game/collect/CharacterController.h"
#include "game/collect/CollectingHandler.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"

using testing::ElementsAre;
using GS = GameManager::e_GameState;

namespace {

// Two collectors, blue (type 1) and red (type 2), each with its character; 20 blue and 10 red
// drops to collect.
const char* kLevel = R"({"name": "Level", "components": [{"type": "LevelInfo",
    "LiquidList": ["Blue", "Red"], "LiquidTagsList": [1, 2],
    "CollectingHandlersList": ["CollectorBlue", "CollectorRed"], "CollectingHandlersTagList": [1, 2]}],
  "children": [
    {"name": "Template", "active": false},
    {"name": "Blue", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 20, "columns": 1, "isPipe": false}]},
    {"name": "Red", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 10, "columns": 1, "isPipe": false}]},
    {"name": "CollectorBlue", "components": [{"type": "CollectingHandler", "CharacterControllerRef": "CollectorBlue/Character"}],
     "children": [{"name": "Character", "components": [{"type": "CharacterController", "CharacterMesh": "CollectorBlue/Character/Body"}, {"type": "Animator"}],
                   "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}]}]},
    {"name": "CollectorRed", "components": [{"type": "CollectingHandler", "CharacterControllerRef": "CollectorRed/Character"}],
     "children": [{"name": "Character", "components": [{"type": "CharacterController"}, {"type": "Animator"}]}]}
  ]})";

// A drop that is not in any scene: the collector only looks at its tag and its marker.
struct Drop {
    // The tag has to be set before the drop reaches a collector, since right and wrong drops are
    // told apart by it. Both pointers refer to components added to this drop's own object, so they
    // are good only as long as the drop lives.
    explicit Drop(const std::string& tag) : object("Drop") {
        object.setTag(tag);
        marker = &object.addComponent<LiquidDropHandler>();
        collider = &object.addComponent<engine::SphereCollider>();
    }
    engine::GameObject object;
    LiquidDropHandler* marker;
    engine::SphereCollider* collider;
};

class CollectionTest : public testing::Test {
protected:
    // Starting the level here means that each test body begins in play, with targets already
    // worked out.
    CollectionTest() : level(kLevel) { level.start(); }

    GameManager& game() { return *GameManager::Instance; }
    // The path is fixed to Level1, so this finds nothing under another selected level. The
    // component is dereferenced unchecked: the name must be a collector in the level.
    CollectingHandler& collector(const char* name) {
        return *level.object(std::string("Levels/Level1/") + name).getComponent<CollectingHandler>();
    }
    CharacterController& character(const char* name) { return *collector(name).CharacterControllerRef; }
    // A new drop is made for each count because a drop that has been collected once is ignored
    // afterwards. The drops are kept in the fixture, so their colliders outlive the call.
    void pour(const char* into, const std::string& tag, int count) {
        for (int i = 0; i < count; ++i) {
            drops.push_back(std::make_unique<Drop>(tag));
            collector(into).onTriggerEnter(*drops.back()->collider);
        }
    }

    // Declared before the drops, so the drops are destroyed first, while the level still exists.
    testing_support::LevelFixture level;
    std::vector<std::unique_ptr<Drop>> drops;
};

// Targets come from rows times columns of the liquids of a collector's type: 20 x 1 for blue and
// 10 x 1 for red, 30 together. The collector index counts from zero in the level's list, so red is
// 1.
TEST_F(CollectionTest, SetUpGivesEachCollectorItsTypeAndTarget) {
    EXPECT_EQ(game().m_GameState, GS::GamePlay);
    EXPECT_THAT(game().LiquidTargetCountList, ElementsAre(20, 10));
    EXPECT_EQ(game().TotalTargetCount, 30);
    EXPECT_EQ(game().Type1_TotalCount, 20);
    EXPECT_EQ(game().Type2_TotalCount, 10);
    EXPECT_EQ(collector("CollectorBlue").thisTag, "Type1");
    EXPECT_EQ(collector("CollectorRed").CollectingHandlerIndex, 1);
    EXPECT_EQ(game().T_PercentageTxt->text, "0%");
    EXPECT_EQ(PlayAreaUIHandler::_Instance->T_LvlNo->text, "LEVEL 1");
    // The character starts white on a stand of its type's colour.
    EXPECT_EQ(character("CollectorBlue").CharacterMaterial->color, engine::Color::white());
    EXPECT_EQ(character("CollectorBlue").BaseMaterial->color, (engine::Color{0, 0, 1, 1}));
    // Compares the material itself, not its colour: the body must draw with the very material that
    // the controller tints.
    EXPECT_EQ(level.object("Levels/Level1/CollectorBlue/Character/Body").getComponent<engine::MeshRenderer>()->material,
              character("CollectorBlue").CharacterMaterial);
}

// The tutorial shows its hand whatever its file says; any other level shows its hint line, if it has one.
TEST_F(CollectionTest, TheTutorialShowsItsHandAndALevelWithAHintShowsThatLine) {
    struct Case {
        int level;
        const char* hint;
        bool main, first, second;
    };
    const std::string withoutHint = kLevel;
    const std::string levelInfo = R"("type": "LevelInfo",)";
    for (const Case& c : {Case{1, "", true, true, false}, Case{2, "", false, false, false},
                          Case{1, "SLIDE IT", true, true, false}, Case{2, "SLIDE IT", true, false, true}}) {
        std::string file = withoutHint;
        // The hint goes in right after the component's type, giving "hint": "SLIDE IT", before the
        // remaining keys. An empty hint leaves the key out altogether.
        if (*c.hint) file.insert(file.find(levelInfo) + levelInfo.size(), std::string(R"( "hint": ")") + c.hint + "\",");
        level.dir.write("levels/test.json", file);
        level.world().store().setInt("SelectedLevel", c.level);
        // The file and the selected level must both be in place before this restart. The HUD is
        // fetched after it, so that it belongs to the level just started.
        level.start();
        const PlayAreaUIHandler& hud = *PlayAreaUIHandler::_Instance;
        const std::string what = "level " + std::to_string(c.level) + " hint '" + c.hint + "'";
        EXPECT_EQ(hud.G_HelpMain->activeSelf(), c.main) << what;
        EXPECT_EQ(hud.G_Help1->activeSelf(), c.first) << what;
        EXPECT_EQ(hud.G_Help2->activeSelf(), c.second) << what;
        EXPECT_EQ(hud.b_IsHelpActive, c.main) << what;
        if (c.second) {
            EXPECT_EQ(hud.T_HelpText->text, c.hint);
        }
        EXPECT_TRUE(level.object("Levels/Level" + std::to_string(c.level)).activeSelf());
    }
}

// Percentages drop their fraction: 26 of 30 is 86.67 and reads 86, while 27 of 30 is exactly 90
// and wins. Red then holds just 7 of its 10, so its dance comes from the win and not from its own
// share.
TEST_F(CollectionTest, TheLevelIsWonAtNinetyPerCentOfTheWholeTargetAndTheTimelineFollows) {
    pour("CollectorBlue", "Type1", 20);
    pour("CollectorRed", "Type2", 6);
    EXPECT_EQ(game().Percentage, 86);
    EXPECT_EQ(game().m_GameState, GS::GamePlay);
    pour("CollectorRed", "Type2", 1);
    EXPECT_EQ(game().Percentage, 90);
    EXPECT_EQ(game().T_PercentageTxt->text, "90%");
    EXPECT_EQ(game().m_GameState, GS::LC);
    EXPECT_THAT(character("CollectorRed").playerAnimator->currentClip, testing::StartsWith("Dance_"));

    LevelCompleteHandler& page = *LevelCompleteHandler::_Instance;
    // The steps bracket each follow-up: the particles start between 0.95 and 1.05 seconds after
    // the win, the page opens between 4.95 and 5.05, and the 25 coins are there by then.
    level.world().seconds(0.95);
    EXPECT_FALSE(page.PlayerParticles->activeSelf());
    level.world().seconds(0.1);
    EXPECT_TRUE(page.PlayerParticles->activeSelf());
    level.world().seconds(3.9);
    EXPECT_FALSE(page.LCObj->activeSelf());
    level.world().seconds(0.1);
    EXPECT_TRUE(page.LCObj->activeSelf());
    EXPECT_EQ(StaticVariables::StoreCoins(), 25);
}

// Ten wrong drops against the target of 30 give 33 per cent. The blue character is sad too,
// although the wrong drops went into red.
TEST_F(CollectionTest, TheTenthWrongDropLosesUnlessTheLevelIsAlreadyDecided) {
    pour("CollectorRed", "Type1", 9);
    EXPECT_EQ(game().m_GameState, GS::GamePlay);
    pour("CollectorRed", "Type1", 1);
    EXPECT_EQ(game().m_GameState, GS::LF);
    EXPECT_EQ(game().LiquidWrongCollectedCount, 10);
    EXPECT_EQ(game().WrongPercentage, 33);
    EXPECT_EQ(character("CollectorBlue").playerAnimator->currentClip, "Sad");
    // Collected drops after the loss still count but decide nothing.
    pour("CollectorBlue", "Type1", 20);
    pour("CollectorRed", "Type2", 10);
    EXPECT_EQ(game().Percentage, 100);
    EXPECT_EQ(game().m_GameState, GS::LF);
    // Long enough for a win's page to have opened as well, which shows that reaching 100 per cent
    // after the loss scheduled none.
    level.world().seconds(5.1);
    EXPECT_TRUE(LevelFailHandler::_Instance->LFObj->activeSelf());
    EXPECT_FALSE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
}

// The drop is right for blue and would be wrong for red, so a second count would show in one of
// the two totals, whichever collector made it.
TEST_F(CollectionTest, ADropIsCountedOnlyByTheFirstCollectorItEnters) {
    Drop drop("Type1");
    collector("CollectorBlue").onTriggerEnter(*drop.collider);
    collector("CollectorRed").onTriggerEnter(*drop.collider);
    collector("CollectorBlue").onTriggerEnter(*drop.collider);
    EXPECT_TRUE(drop.marker->IsCollided);
    EXPECT_EQ(game().TotalCollectedCount, 1);
    EXPECT_EQ(game().LiquidWrongCollectedCount, 0);
}

TEST_F(CollectionTest, ACharacterDancesWhenItsOwnShareOutgrowsEightyNinePerCentAndNotAgainAtTheWin) {
    pour("CollectorRed", "Type2", 9);  // 90 % of the red collector, 30 % of the level
    ASSERT_THAT(character("CollectorRed").playerAnimator->currentClip, testing::StartsWith("Dance_"));
    EXPECT_TRUE(character("CollectorRed").IsAnimStarted);
    EXPECT_EQ(character("CollectorBlue").playerAnimator->currentClip, "Idle");
    // Lets red's dance run on from zero; without these frames a restart at the win could not be
    // told from a dance left alone.
    level.world().frames(3);
    // The 18th drop brings blue to 90 per cent of its own 20 and the level to 90 per cent at once.
    // No frame runs after it, so blue's clip time is still zero.
    pour("CollectorBlue", "Type1", 18);  // 27 of 30: the win
    EXPECT_EQ(game().m_GameState, GS::LC);
    EXPECT_GT(character("CollectorRed").playerAnimator->clipTime, 0.0f);  // not restarted
    EXPECT_EQ(character("CollectorBlue").playerAnimator->clipTime, 0.0f);  // just started
}

// The ratio is collected drops over the collector's target, and red falls from 1 by that ratio: 5
// of 20 gives 0.75. Nothing clamps it, so 30 of 20 gives 1 - 1.5 = -0.5. Blue stays at 1 because
// white and the target colour share it.
TEST_F(CollectionTest, TheCharacterBlendsFromWhiteTowardItsColourAndPastIt) {
    const CharacterController& blue = character("CollectorBlue");
    EXPECT_EQ(blue.CharacterMaterial->pattern, engine::SurfacePattern::None);  // empty: plain white
    pour("CollectorBlue", "Type1", 5);  // a quarter of the blue liquid
    EXPECT_EQ(blue.CharacterMaterial->pattern, engine::SurfacePattern::Stripes);  // its liquid's marks
    EXPECT_FLOAT_EQ(blue.ratio, 0.25f);
    EXPECT_FLOAT_EQ(blue.CharacterMaterial->color.r, 0.75f);
    EXPECT_FLOAT_EQ(blue.CharacterMaterial->color.b, 1.0f);
    pour("CollectorBlue", "Type1", 25);  // one and a half times the liquid (a pipe would do that)
    EXPECT_FLOAT_EQ(blue.ratio, 1.5f);
    EXPECT_FLOAT_EQ(blue.CharacterMaterial->color.r, -0.5f);
}

TEST_F(CollectionTest, ARetryBeforeTheFollowUpsDropsThem) {
    pour("CollectorBlue", "Type1", 20);
    pour("CollectorRed", "Type2", 7);
    ASSERT_EQ(game().m_GameState, GS::LC);
    // Two seconds is after the particles but before the page and the coins, so the retry has
    // follow-ups left to drop. The six seconds after it pass the moment when they would have run.
    level.world().seconds(2.0);
    PlayAreaUIHandler::_Instance->RetryClick();
    level.world().seconds(6.0);
    EXPECT_FALSE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    EXPECT_EQ(StaticVariables::StoreCoins(), 0);
    EXPECT_EQ(GameManager::Instance->m_GameState, GS::GamePlay);
}

// Liquids A and C are type 1 with 100 and 30 drops, and B is type 2 with 50 x 2 = 100. Collectors
// One and Two therefore each aim for 130, and Three for 100.
TEST(LevelTargetsTest, CollectorsOfOneTypeEachCountTheWholeLiquid) {
    testing_support::LevelFixture level(R"({"name": "Level", "components": [{"type": "LevelInfo",
        "LiquidList": ["A", "B", "C"], "LiquidTagsList": [1, 2, 1],
        "CollectingHandlersList": ["One", "Two", "Three"], "CollectingHandlersTagList": [1, 1, 2]}],
      "children": [{"name": "T", "active": false},
        {"name": "A", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "T", "rows": 100, "columns": 1, "isPipe": false}]},
        {"name": "B", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "T", "rows": 50, "columns": 2, "isPipe": false}]},
        {"name": "C", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "T", "rows": 30, "columns": 1, "isPipe": false}]},
        {"name": "One", "components": [{"type": "CollectingHandler"}]},
        {"name": "Two", "components": [{"type": "CollectingHandler"}]},
        {"name": "Three", "components": [{"type": "CollectingHandler"}]}]})");
    level.start();
    const GameManager& game = *GameManager::Instance;
    // Both blue collectors count both blue liquids; the blue total keeps the later liquid only.
    EXPECT_THAT(game.LiquidTargetCountList, ElementsAre(130, 130, 100));
    // The sum runs over collectors, not liquids: 130 + 130 + 100 = 360, although the liquids hold
    // 230 drops.
    EXPECT_EQ(game.TotalTargetCount, 360);
    EXPECT_EQ(game.Type1_TotalCount, 30);
    EXPECT_EQ(game.Type2_TotalCount, 100);
}

}  // namespace
