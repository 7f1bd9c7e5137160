/*
 * Boots the shipped start-up scene and follows it through the loading screen into the game scene,
 * the menu and the level. The ad manager created at start-up lives on into the game scene, where
 * its first-time flag decides between showing the menu and starting play. Tests step simulated
 * frames and read the managers' public state, the captured log and the store. The store belongs to
 * the fixture, so destroying the world and booting again acts as a second launch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/MenuPageHandler.h"
#include "support/TestWorld.h"

namespace {

// The shipped start-up and game scenes, booted the way the pinflow program boots them.
class StartupTest : public testing::Test {
protected:
    // Called by each test rather than by the fixture, so a test can boot twice or load another
    // scene first.
    void boot() {
        world = std::make_unique<testing_support::TestWorld>(testing_support::shippedAssets(), &store);
        world->engine().scenes().loadSceneNow(0);
    }
    engine::Scene& active() { return *world->engine().scenes().activeScene(); }
    AdManager& manager() { return *AdManager::instance; }
    // Runs frames until the game scene is active; returns how many it took.
    int framesUntilGameScene(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            world->frames(1);
            if (active().buildIndex() == 1) return i;
        }
        // Reaching the limit gives -1, which callers reject with ASSERT_GT, so a load that never
        // finishes fails instead of hanging.
        return -1;
    }

    // Declared before the world, which holds a pointer to it, so it is destroyed later and keeps
    // its values across world.reset().
    platform::MemoryStore store;
    testing_support::LogCapture log;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(StartupTest, CountsEveryStartUnderSessionCount) {
    boot();
    world->frames(1);
    // The member keeps the count from before this start, while the store already holds one more: 0
    // and 1 here, then 1 and 2.
    EXPECT_EQ(manager().SessionCount, 0);
    EXPECT_EQ(store.getInt("SessionCount", -1), 1);
    // The old world goes before a new one is built, so the two never exist at the same time.
    world.reset();
    boot();
    world->frames(1);
    EXPECT_EQ(manager().SessionCount, 1);
    EXPECT_EQ(store.getInt("SessionCount", -1), 2);
}

TEST_F(StartupTest, ShowsTheLoadingScreenAndLoadsTheGameSceneOnceAfterThreeSeconds) {
    boot();
    EXPECT_FLOAT_EQ(manager().LastAdShownTime, -90.0f);
    EXPECT_EQ(manager().MenuAdUrl, "/PromotionXmls/Casual.xml");
    world->frames(1);
    EXPECT_TRUE(manager().Loading->activeSelf());
    EXPECT_TRUE(manager().IsForceHideBannerAd);
    EXPECT_FALSE(manager().IsMenuLoaded);

    // Stops just short of the three-second wait; the 0.2 s below carries it past.
    world->seconds(2.9);
    EXPECT_FALSE(manager().IsMenuLoaded);
    EXPECT_EQ(active().buildIndex(), 0);
    world->seconds(0.2);
    EXPECT_TRUE(manager().IsMenuLoaded);
    EXPECT_THAT(manager().LoadingTxt->text, testing::StartsWith("Loading "));

    // The scene loads over several frames after IsMenuLoaded turns true, so the test polls for it
    // instead of assuming a frame count.
    const int frames = framesUntilGameScene();
    ASSERT_GT(frames, 0);
    EXPECT_EQ(active().name(), "Game");
    EXPECT_FALSE(manager().Loading->activeSelf());
    EXPECT_FALSE(manager().IsForceHideBannerAd);
    EXPECT_EQ(log.count("------- RunActions ActionType=Launch_Ad Currentlevelnumber1"), 1u);
    EXPECT_EQ(log.count("AdManager Start"), 1u);
    EXPECT_EQ(log.count("openmenuscene"), 1u);
    EXPECT_TRUE(log.contains("Pro :0"));

    // Later calls neither load again nor leave the loading screen up.
    manager().LoadFirstScene();
    EXPECT_FALSE(manager().Loading->activeSelf());
    // Longer than the original wait, so a second load started by the call above would have shown
    // up in the log count.
    world->seconds(4.0);
    EXPECT_EQ(log.count("------- RunActions ActionType=Launch_Ad Currentlevelnumber1"), 1u);
}

TEST_F(StartupTest, ThePromotionImageShortensTheWaitToNothing) {
    boot();
    // Set before the first frame, so the image is already there when the wait begins. Three frames
    // then replace the three seconds.
    manager().MenuAdTexture = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>{0, 0, 0, 255});
    world->frames(1);
    world->frames(2);
    EXPECT_TRUE(manager().IsMenuLoaded);
}

TEST_F(StartupTest, TheFirstEntryShowsTheMenuAndARetryGoesStraightIntoTheLevel) {
    boot();
    world->seconds(3.1);
    ASSERT_GT(framesUntilGameScene(), 0);
    world->frames(1);
    ASSERT_NE(MenuPageHandler::_Instance, nullptr);
    EXPECT_TRUE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    // Showing the menu uses up the flag, which is why the reload below skips the menu.
    EXPECT_FALSE(manager().IsFirstTime);
    EXPECT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::None);
    EXPECT_TRUE(log.contains("------- RunActions pageType=Menu Currentlevelnumber1"));

    // A retry is a reload of the active scene by its own name; the manager survives it with the
    // flag still false.
    world->engine().scenes().loadScene(active().name());
    world->frames(2);
    EXPECT_FALSE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    EXPECT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::GamePlay);
    // One entry comes from the first arrival in the game scene and one from the reload.
    EXPECT_EQ(log.count("------- RunActions ActionType=Launch_Ad Currentlevelnumber1"), 2u);
}

TEST_F(StartupTest, TheCompletePagesMenuButtonBringsTheMenuBackWithTheLevelNotUnlocked) {
    boot();
    world->seconds(3.1);
    ASSERT_GT(framesUntilGameScene(), 0);
    world->frames(1);
    MenuPageHandler::_Instance->TapToContinueClick();
    LevelCompleteHandler::_Instance->MenuBtnClick();
    // The button raises the flag again before the scene reloads, so the next entry shows the menu
    // and clears it once more.
    EXPECT_TRUE(manager().IsFirstTime);
    EXPECT_TRUE(log.contains("------- RunActions ActionType=Pause_Home Currentlevelnumber1"));
    world->frames(2);
    EXPECT_TRUE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    EXPECT_FALSE(manager().IsFirstTime);
    // The default of 1 covers a key that was never written, so either way no level was unlocked.
    EXPECT_EQ(store.getInt("UnlockedLevel", 1), 1);
}

TEST_F(StartupTest, TheGameSceneWithoutTheManagerStartsTheLevelAtOnce) {
    world = std::make_unique<testing_support::TestWorld>(testing_support::shippedAssets(), &store);
    // Skips the start-up scene, so no ad manager exists; the game scene must cope with a null
    // instance and go straight to level 1.
    world->engine().scenes().loadSceneNow(1);
    world->frames(1);
    EXPECT_EQ(AdManager::instance, nullptr);
    EXPECT_FALSE(MenuPageHandler::_Instance->MenuObj->activeSelf());
    EXPECT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::GamePlay);
    EXPECT_EQ(GameManager::Instance->SelectedLevelNo, 1);
}

TEST_F(StartupTest, FullScreenIsSwitchedOutAndBackOnlyOnTheFirstLaunch) {
    boot();
    std::vector<bool> switches;
    // The handler is installed after boot, so it records only the later switches.
    world->engine().screen().setFullScreenHandler([&](bool on) { switches.push_back(on); });
    world->seconds(1.2);
    EXPECT_EQ(switches, std::vector<bool>{true});  // out happened while the scene loaded
    // The stored flag is what keeps the second launch from switching at all.
    EXPECT_EQ(store.getInt("EnableFullScreen", 0), 1);
    EXPECT_TRUE(world->engine().screen().fullScreen());
    world.reset();
    boot();
    switches.clear();
    // The new world has its own screen, so the handler has to be installed again.
    world->engine().screen().setFullScreenHandler([&](bool on) { switches.push_back(on); });
    world->seconds(2.0);
    EXPECT_TRUE(switches.empty());
}

}  // namespace
