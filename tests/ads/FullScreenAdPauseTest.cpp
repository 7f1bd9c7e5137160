#include <gtest/gtest.h>

#include <functional>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"
#include "platform/mediation/HouseAdNetwork.h"
#include "rewards/GiftPages.h"
#include "screens/MenuPageHandler.h"
#include "support/TestWorld.h"

// The house ads over a running level: while an interstitial or the rewarded video covers it, the
// level stands still (game time, the falling liquid, the music) and it goes on from there when
// the ad closes, as a phone pauses a game while an ad's own screen is in front.

namespace {

struct Moment {
    double gameTime = 0.0;
    std::vector<glm::vec3> drops;
    double musicTime = -1.0;
};

class FullScreenAdPauseTest : public testing::Test {
protected:
    FullScreenAdPauseTest() {
        platform::mediation::HouseAdOptions options;
        options.seed = 1;
        options.videoSeconds = 15.0;
        engine::Engine* engine = &world.engine();
        house = &world.useSdk(std::make_unique<platform::mediation::HouseAdNetwork>(
            options, [engine] { return engine->clock().runTime(); }));
        world.store().setInt(WelcomeGiftPage::kClaimedKey, 1);
        world.engine().scenes().loadSceneNow(0);
        world.seconds(4.5);
        MenuPageHandler::_Instance->TapToContinueClick();
        world.seconds(0.6);  // the liquid is on its way down
    }

    Moment now() {
        Moment m;
        m.gameTime = world.engine().clock().time();
        std::vector<WaterCreator*> batches;
        for (const auto& root : world.engine().scenes().activeScene()->roots())
            root->getComponentsInChildren(batches);
        for (const WaterCreator* batch : batches)
            for (const auto& drop : batch->WaterDropsList)
                if (drop) m.drops.push_back(drop->transform().position());
        for (const auto& voice : world.engine().system<engine::AudioSystem>()->voices())
            if (voice.loop && !voice.oneShot) m.musicTime = voice.time;
        return m;
    }

    testing_support::TestWorld world;
    platform::mediation::HouseAdNetwork* house = nullptr;
};

TEST_F(FullScreenAdPauseTest, TheLevelStandsStillUnderAnAdAndGoesOnWhereItWasWhenItCloses) {
    std::vector<bool> results;
    struct Case {
        const char* what;
        std::function<void()> open;
        double coveredFor;
        std::function<void()> close;
        std::vector<bool> paid;
    };
    const Case cases[] = {
        {"interstitial",
         [] { AdController::Instance->ShowMediationInterstitial(); },
         4.0,
         [this] { house->closeInterstitial(); },
         {}},
        {"video closed early",
         [&] {
             AdManager::instance->ShowRewardVideoWithCallback(
                 [&](bool r) { results.push_back(r); });
         },
         5.0,
         [this] { house->closeRewardedVideo(); },
         {false}},
        {"video watched",
         [&] {
             AdManager::instance->ShowRewardVideoWithCallback(
                 [&](bool r) { results.push_back(r); });
         },
         16.0,
         [this] { house->closeRewardedVideo(); },
         {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        ASSERT_EQ(GameManager::Instance->m_GameState, GameManager::e_GameState::GamePlay);
        world.seconds(1.2);  // the next interstitial has loaded
        c.open();
        world.frames(1);
        ASSERT_TRUE(world.engine().application().covered());
        const Moment before = now();
        ASSERT_FALSE(before.drops.empty());
        ASSERT_GE(before.musicTime, 0.0) << "the level's music plays";

        world.seconds(c.coveredFor);
        const Moment under = now();
        EXPECT_EQ(under.gameTime, before.gameTime);
        EXPECT_EQ(under.drops, before.drops);
        EXPECT_EQ(under.musicTime, before.musicTime);

        c.close();
        world.frames(1);
        EXPECT_FALSE(world.engine().application().covered());
        EXPECT_EQ(results, c.paid);
        world.seconds(0.5);
        const Moment after = now();
        EXPECT_NEAR(after.gameTime - before.gameTime, 0.5, 0.05)
            << "game time goes on from where it stopped";
        EXPECT_NEAR(after.musicTime - before.musicTime, 0.5, 0.05)
            << "the music picks up where it paused";
    }
}

// The network hears the window going away while its video shows (its countdown stops), but not
// its own video covering the game (the countdown runs).
TEST_F(FullScreenAdPauseTest, TheVideosCountdownStopsOnlyWhenTheWindowGoesAway) {
    AdManager::instance->ShowRewardVideoWithCallback([](bool) {});
    world.frames(1);
    ASSERT_TRUE(world.engine().application().covered());
    world.seconds(2.0);
    const double played = house->videoElapsed();
    EXPECT_NEAR(played, 2.0, 0.1) << "covering the game does not pause the video";
    world.engine().application().setPaused(true);
    world.seconds(3.0);  // the run goes on headless; a window would stop its frames here
    EXPECT_DOUBLE_EQ(house->videoElapsed(), played);
    world.engine().application().setPaused(false);
    world.seconds(1.0);
    EXPECT_NEAR(house->videoElapsed(), played + 1.0, 0.1);
    EXPECT_TRUE(world.engine().application().covered()) << "still under the video";
}

}  // namespace
