/*
 * Plays the real scenes on the scripted ad network and checks what a won level and the Skip button
 * lead to: interstitial, pop-ups, unlocked level and toast. One test taps level one's pin and
 * follows the timing up to the complete page; the other presses Skip and emits the network's
 * events by hand. Both load scene 0 and let time run first, because the handlers they use are
 * reached through static instances.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/GameManager.h"
#include "rewards/GiftPages.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/MenuPageHandler.h"
#include "screens/ToastHandler.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"
#include "support/WatchedPopUps.h"

// The shipped game on the scripted ad network: what the real pages and actions bring.

namespace {

using Kind = platform::mediation::ScriptedNetwork::Kind;

class GameAdsFlowTest : public testing::Test {
protected:
    void bootIntoLevelOne() {
        world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);  // no first-run gift over the menu
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.0);
        ASSERT_EQ(world.engine().scenes().activeScene()->name(), "Game");
        MenuPageHandler::_Instance->TapToContinueClick();
        world.seconds(2.5);
    }
    testing_support::LogCapture log;
    testing_support::TestWorld world;
};

TEST_F(GameAdsFlowTest, AWonLevelAsksForItsInterstitialAndTheCompletePageForItsPopUps) {
    bootIntoLevelOne();
    AdManager& m = *AdManager::instance;
    m.Interstitial_Lvl_Win = true;
    m.RatingPopInLevels = {1};
    m.GiftPopInLevels = {1};
    std::vector<std::string> popUps;
    // Declared after popUps, so it is destroyed first and the vector it fills outlives it.
    const testing_support::WatchedPopUps watching(popUps);
    world.sdk().interstitialReady = true;
    // Drops the calls made during start-up, so the counts below begin at zero.
    world.sdk().clearCalls();

    // The pin lives in the world, so its position is projected through the play camera to find the
    // point to tap.
    const glm::vec3 pin = GameManager::Instance->PlayAreaCamera->worldToScreenPoint(
        world.engine().find("Levels/Level1/Pin/Body")->transform().position());
    engine::ScriptedInput(world.engine().input()).tap(glm::vec2(pin));
    // Waits at most 150 * 0.1 = 15 s. The short step matters: the win is noticed at most 0.1 s
    // late, and the timings below count from here.
    for (int i = 0; i < 150 && GameManager::Instance->m_GameState == GameManager::e_GameState::GamePlay; ++i)
        world.seconds(0.1);
    ASSERT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::LC);
    world.seconds(4.4);
    // None 4.4 s after the win and one by 4.6 s; the complete page is up by 5.2 s.
    EXPECT_EQ(world.sdk().count("showInterstitial"), 0u);
    world.seconds(0.2);
    EXPECT_EQ(world.sdk().count("showInterstitial"), 1u);
    world.seconds(0.6);
    ASSERT_TRUE(LevelCompleteHandler::_Instance->LCObj->activeSelf());
    EXPECT_THAT(popUps, testing::ElementsAre("RatePage", "GiftBoxPopUp"));
    EXPECT_TRUE(log.contains("------- RunActions pageType=LCPage Currentlevelnumber1"));
}

TEST_F(GameAdsFlowTest, TheSkipButtonSkipsOnlyForAWatchedVideo) {
    struct Case {
        const char* what;
        bool available;
        std::vector<Kind> events;
        int unlocked;
        const char* toast;
    };
    // Level 2 unlocks only when a Rewarded event comes between opening and closing.
    const Case cases[] = {
        {"watched", true, {Kind::RewardedVideoOpened, Kind::RewardedVideoRewarded, Kind::RewardedVideoClosed}, 2, ""},
        {"closed early", true, {Kind::RewardedVideoOpened, Kind::RewardedVideoClosed}, 1, ""},
        {"none available", false, {}, 1, "Video ad not available please check later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld w;
        w.engine().scenes().loadSceneNow(0);
        w.seconds(4.0);
        MenuPageHandler::_Instance->TapToContinueClick();
        w.frames(2);
        w.sdk().rewardedVideoAvailable = c.available;
        PlayAreaUIHandler::_Instance->SkipBtnClick();
        for (Kind kind : c.events) w.sdk().emit(kind);
        w.frames(3);
        // The default of 1 makes an unwritten key count as level one only.
        EXPECT_EQ(w.store().getInt("UnlockedLevel", 1), c.unlocked);
        const bool toastUp = ToastHandler::Instance->gameObject().activeSelf();
        // A hidden toast compares as an empty string, so "" in a row means that no toast is up.
        EXPECT_EQ(toastUp ? ToastHandler::Instance->ToastTxt->text : std::string(), c.toast);
    }
}

}  // namespace
