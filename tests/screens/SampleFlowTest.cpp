/*
 * Walks through the sample screens from start-up to menu, level list, upgrades, level and pop-ups.
 * The fixture swaps in the sample's build list, boots it and holds the reward videos, so that each
 * test decides how a video ends. Screens are driven by calling their handlers on components found
 * by path, and checked by scene name, label text and the stored balance. A click that changes
 * scene goes through go(), which runs the frames the change needs.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "session/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/CoinsAddedPopUp.h"
#include "screens/PreLFPage.h"
#include "screens/sample/SamplePages.h"
#include "rewards/RewardsFixture.h"
#include "support/TestWorld.h"

// The sample flow as the --sample start gives it: start-up, then the sample screens by name.

namespace {

class SampleFlowTest : public testing::Test {
protected:
    SampleFlowTest() {
        // This is static, so a level chosen in an earlier test would otherwise carry over into
        // this one.
        InGameSample::CurrentLvl = 0;  // as at the start of the program
        // Scene 0 below is an index into this list, so the list has to be set before the load.
        world.engine().scenes().setBuildList(app::sampleBuildList());
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.0);
        testing_support::holdVideos(*AdManager::instance);
    }
    std::string scene() { return world.engine().scenes().activeScene()->name(); }
    std::string textOf(const char* path) { return world.engine().find(path)->getComponent<engine::ui::Text>()->text; }
    // Plays the end of a held video. The callback is taken out and its slot emptied before the
    // call, so a callback set from inside the handler isn't wiped, and ending a second video that
    // nobody asked for stops at the ASSERT.
    void endVideo(bool rewarded) {
        RewardVideoCallback handler = std::move(AdManager::instance->RewardSuccessEvent);
        AdManager::instance->RewardSuccessEvent = nullptr;
        ASSERT_TRUE(handler);
        handler(rewarded);
    }
    // The path must exist in the scene now loaded. The reference belongs to that scene, so look
    // the component up again after a change of scene.
    template <class T>
    T& component(const char* path) {
        return *world.engine().find(path)->getComponent<T>();
    }
    void go(const std::function<void()>& click) {
        click();
        world.frames(2);
    }
    testing_support::TestWorld world;
};

TEST_F(SampleFlowTest, TheMenuShowsTheSampleBalanceAndTheCountersAndAVideoPaysAThousand) {
    ASSERT_EQ(scene(), "MenuSample");
    world.seconds(0.6);
    EXPECT_EQ(textOf("Canvas/Menu/CoinsTxt"), "Coins:100");
    EXPECT_EQ(textOf("Canvas/Menu/SessionCount"), "SessionCount=1");
    EXPECT_EQ(textOf("Canvas/Menu/PageNavCount"), "PageNavigationCount=0");  // nothing counts the menu

    auto& menu = component<MenuSample>("Canvas/Menu");
    menu.WatchVideo();
    // A video closed without reward leaves the balance at 100; the rewarded one below adds 1000
    // and makes it 1100.
    endVideo(false);
    EXPECT_EQ(textOf("Canvas/Menu/CoinsTxt"), "Coins:100");
    menu.WatchVideo();
    endVideo(true);
    EXPECT_EQ(textOf("Canvas/Menu/CoinsTxt"), "Coins:1100");
    EXPECT_EQ(world.store().getInt("MyCoins", 0), 1100);
    ASSERT_TRUE(CoinsAddedPopUp::instance->gameObject().activeSelf());
    EXPECT_EQ(CoinsAddedPopUp::instance->gotCoins, 1000);
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Thank you for Watching!");
}

TEST_F(SampleFlowTest, MenuLevelListUpgradesAndALevelWithItsCompleteAndFailPopUps) {
    go([&] { component<MenuSample>("Canvas/Menu").PlayClick(); });
    ASSERT_EQ(scene(), "LevelSelectionSample");
    go([&] { component<LevelSelectionSample>("Canvas/LevelSelection").LevelClick(3); });
    ASSERT_EQ(scene(), "UpgradeSample");
    go([&] { component<UpgradeSample>("Canvas/Upgrade").CarClick(1); });
    ASSERT_EQ(scene(), "InGameSample");
    // The 3 clicked in the level list has to survive the upgrade scene in between.
    EXPECT_EQ(textOf("Canvas/InGame/LvlNo"), "Level3");

    // The complete and fail buttons wake up three seconds into the level.
    auto& level = component<InGameSample>("Canvas/InGame");
    EXPECT_FALSE(level.LCBtn->interactable);
    world.seconds(3.1);
    EXPECT_TRUE(level.LCBtn->interactable);
    EXPECT_TRUE(level.LFBtn->interactable);

    level.LCClick();
    LevelCompleteSample& complete = *LevelCompleteSample::instance;
    EXPECT_EQ(complete.CoinsTxt->text, "Reward:100");
    // Each rewarded video doubles what is shown: 100 becomes 200, then 400.
    for (int i = 0; i < 2; ++i) {
        complete.WatchVideoDoubleReward();
        endVideo(true);
    }
    EXPECT_EQ(complete.CoinsTxt->text, "Reward:400");
    // The default is 100, the starting balance, so the check holds whether the key was never
    // written or still has its first value.
    EXPECT_EQ(world.store().getInt("MyCoins", 100), 100);  // the sample's reward is only shown
    go([&] { complete.NextBtnClick(); });
    EXPECT_EQ(textOf("Canvas/InGame/LvlNo"), "Level4");

    // A crash first offers to go on, and its close leads to the fail pop-up.
    world.seconds(3.1);
    // Looked up afresh, as Next has loaded a new scene and the reference above belongs to the one
    // before. The new level also had its own three seconds to wait.
    component<InGameSample>("Canvas/InGame").CrashClick();
    ASSERT_TRUE(PreLFPage::instance->gameObject().activeSelf());
    PreLFPage::instance->Close();
    ASSERT_TRUE(LevelFailSample::instance->gameObject().activeSelf());
    go([&] { LevelFailSample::instance->Close(); });
    EXPECT_EQ(scene(), "MenuSample");
}

TEST_F(SampleFlowTest, ALevelStartedWithoutChoosingOneIsLevelZero) {
    // Loading the scene by name skips the level list, so the level keeps the 0 set in the
    // constructor.
    go([&] { world.engine().scenes().loadScene("InGameSample"); });
    EXPECT_EQ(textOf("Canvas/InGame/LvlNo"), "Level0");
    go([&] { world.engine().scenes().loadScene("AdsCheckPage"); });
    component<AdsCheckSample>("Canvas/AdsCheck").RewardedVideoClick();
    endVideo(false);
    EXPECT_EQ(textOf("Canvas/Toast/ToastTxt"), "Video closed: no reward");
    go([&] { component<AdsCheckSample>("Canvas/AdsCheck").BackClick(); });
    EXPECT_EQ(scene(), "MenuSample");
}

}  // namespace
