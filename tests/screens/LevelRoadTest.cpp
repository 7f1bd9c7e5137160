/*
 * Checks how stored progress decides which level is played, what the level map shows, and what
 * follows the last level. The first test needs no scene: it works on the StaticVariables accessors
 * and the store behind them. The others boot the real game up to its menu, then drive the pages by
 * calling their click handlers or clicking their buttons. Results are read back from GameManager,
 * from the pages' active objects and from the raw store keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelMapHandler.h"
#include "screens/MenuPageHandler.h"
#include "support/TestWorld.h"

namespace {

TEST(LevelRoadTest, AStoredLevelBeyondTheLastOneReadsAsTheLastAndIsStoredSo) {
    testing_support::TestWorld world;
    // With five levels available, a stored 6, 30 or 1000 reads as 5, while 5 and 2 come back as
    // they are.
    StaticVariables::LevelsAvailable(5);
    struct Case {
        int stored, read;
    };
    for (const Case& c : {Case{5, 5}, Case{6, 5}, Case{30, 5}, Case{1000, 5}, Case{2, 2}}) {
        world.store().setInt("SelectedLevel", c.stored);
        world.store().setInt("UnlockedLevel", c.stored);
        EXPECT_EQ(StaticVariables::_iSelectedLevel(), c.read) << c.stored;
        EXPECT_EQ(StaticVariables::_iUnlockedLevel(), c.read) << c.stored;
        // Read from the raw key after the getter has run, so it shows that the limited number was
        // also written back: a stored 30 is now 5.
        EXPECT_EQ(world.store().getInt("SelectedLevel", 0), c.read) << c.stored;
    }
    // The limit is set through a static call and not through this test's world, so it is put back
    // for tests that run later in the same process.
    StaticVariables::LevelsAvailable(StaticVariables::TotalLevels);
}

// The real game scene, from the start-up scene to the menu, with the progress given.
class RealGameTest : public testing::Test {
protected:
    // The progress goes into the store before the start-up scene loads. The ASSERT macros need a
    // function returning void, so this work can't sit in the fixture's constructor.
    void boot(int selected, int unlocked) {
        world.store().setInt("SelectedLevel", selected);
        world.store().setInt("UnlockedLevel", unlocked);
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.0);
        ASSERT_EQ(world.engine().scenes().activeScene()->name(), "Game");
        ASSERT_TRUE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    }
    int levelCount() const { return static_cast<int>(GameManager::Instance->LevelsList.size()); }
    // A path that isn't found counts as not shown, and so does an object that is active itself but
    // lies under an inactive parent.
    bool shown(const char* path) {
        engine::GameObject* o = world.engine().find(path);
        return o && o->activeInHierarchy();
    }
    testing_support::TestWorld world;
};

TEST_F(RealGameTest, AStoreFromABuildWithMoreLevelsPlaysTheLastLevelThatExists) {
    boot(99, 99);
    MenuPageHandler::_Instance->TapToContinueClick();
    world.frames(1);
    // Levels are numbered from one, so the size of the list is also the number of its last level.
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, levelCount());
    // the last entry of the list, whatever its object is called
    const LevelInfo* last = GameManager::Instance->LevelsList.back().get();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->gameObject().activeInHierarchy());
}

TEST_F(RealGameTest, NextAfterTheLastLevelShowsTheEndOfTheRoadWhichReplaysFromLevelOne) {
    boot(1, 1);
    const int last = levelCount();
    // The count comes from the loaded scene's list, so the progress can only be moved to the last
    // level after booting. The continue click then starts from these numbers.
    world.store().setInt("SelectedLevel", last);
    world.store().setInt("UnlockedLevel", last);
    MenuPageHandler::_Instance->TapToContinueClick();
    LevelCompleteHandler::_Instance->Open();
    LevelCompleteHandler::_Instance->NextClick();
    world.frames(2);
    ASSERT_NE(EndOfRoadHandler::_Instance, nullptr);
    EXPECT_TRUE(EndOfRoadHandler::_Instance->EndObj->activeSelf());
    EXPECT_FALSE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    // The unlocked level stays at the last one: Next must not store last + 1, and the replay below
    // moves only the selected level back to 1.
    EXPECT_EQ(world.store().getInt("UnlockedLevel", 0), last);

    EndOfRoadHandler::_Instance->ReplayClick();
    world.frames(2);
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 1);
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_FALSE(EndOfRoadHandler::_Instance->EndObj->activeSelf());
    EXPECT_EQ(world.store().getInt("UnlockedLevel", 0), last);
}

TEST_F(RealGameTest, TheLevelMapShowsEveryLevelsLockAndStarsAndOpensOnlyReachedLevels) {
    boot(3, 3);
    // Stars are stored before the map is opened. Level 3 gets none, which gives a tile that is
    // open yet has no filled star.
    StaticVariables::BestStars(1, 3);
    StaticVariables::BestStars(2, 2);
    engine::GameObject* button = world.engine().find("Canvas/MenuPage/MenuObj/LevelMapButton");
    ASSERT_NE(button, nullptr);
    button->getComponent<engine::ui::Button>()->click();
    LevelMapHandler& map = *LevelMapHandler::_Instance;
    ASSERT_TRUE(map.MapObj->activeSelf());
    ASSERT_EQ(map.Tiles().size(), static_cast<size_t>(StaticVariables::TotalLevels));

    struct Case {
        int level;
        int stars;
        bool open;
    };
    // Which of a tile's three star slots show their filled star.
    const auto filled = [](engine::GameObject& tile) {
        // n is the length of the filled run from the left. Slots 1 and 2 filled give 2; slots 1
        // and 3 give 1 and then -1, because at i = 3 n is not 2. Once at -1 it stays there, as i -
        // 1 is never negative.
        int n = 0;
        for (int i = 1; i <= 3; ++i) {
            const engine::GameObject* star = tile.findChild("Stars/Slot" + std::to_string(i) + "/Star");
            EXPECT_NE(star, nullptr);
            if (star && star->activeSelf()) n = n == i - 1 ? i : -1;  // -1: not filled from the left
        }
        return n;
    };
    for (const Case& c : {Case{1, 3, true}, Case{2, 2, true}, Case{3, 0, true}, Case{4, 0, false}, Case{30, 0, false}}) {
        engine::GameObject& tile = *map.Tiles()[static_cast<size_t>(c.level - 1)];
        EXPECT_EQ(tile.findChild("Number")->getComponent<engine::ui::Text>()->text, std::to_string(c.level));
        EXPECT_EQ(filled(tile), c.stars) << c.level;
        EXPECT_EQ(tile.findChild("Lock")->activeSelf(), !c.open) << c.level;
        EXPECT_EQ(tile.getComponent<engine::ui::Button>()->interactable, c.open) << c.level;
    }
    // A locked level is refused and the stored selection stays at 3.
    EXPECT_FALSE(map.PlayLevel(4));
    EXPECT_EQ(world.store().getInt("SelectedLevel", 0), 3);

    // Tiles are indexed from zero, so this is level 2. Playing it again must leave the unlocked
    // level at 3.
    map.Tiles()[1]->getComponent<engine::ui::Button>()->click();
    world.frames(2);
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 2);
    EXPECT_TRUE(shown("Levels/Level2"));
    EXPECT_FALSE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    EXPECT_EQ(world.store().getInt("UnlockedLevel", 0), 3);
}

}  // namespace
