#include <gtest/gtest.h>

#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/GiftPages.h"
#include "rewards/RewardsFixture.h"

// Whole runs of the game on one store, with the wall clock moved between them: what opens on
// the menu, and what it pays.

namespace {

using namespace std::chrono_literals;

class TimedRewardsFlowTest : public testing::Test {
protected:
    // One start of the game up to its menu, `away` after the last one.
    void run(std::chrono::system_clock::duration away) {
        world.reset();
        clock.clock().advance(away);
        world = std::make_unique<testing_support::TestWorld>(testing_support::shippedAssets(), &store);
        world->engine().scenes().loadSceneNow(0);
        world->seconds(5.5);  // start-up, the game scene, the menu and a look at the clock
        ASSERT_EQ(world->engine().scenes().activeScene()->name(), "Game");
    }
    static bool showing(const engine::Component* page) { return page && page->gameObject().activeInHierarchy(); }
    int coins() { return store.getInt("STORECOINS", 0); }

    testing_support::ClockOverride clock;
    platform::MemoryStore store;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(TimedRewardsFlowTest, WelcomeGiftFirstThenOfflineEarningsAndTheDailyGiftAsTheyFallDue) {
    run(0h);
    ASSERT_TRUE(showing(WelcomeGiftPage::instance));
    EXPECT_FALSE(showing(OfflineEarningsPage::Instance));
    WelcomeGiftPage::instance->claimBtnClick();
    EXPECT_EQ(coins(), 100);

    run(30min);  // too short an absence for anything
    EXPECT_FALSE(showing(WelcomeGiftPage::instance));
    EXPECT_FALSE(showing(OfflineEarningsPage::Instance));
    EXPECT_FALSE(showing(DailyGiftPage::Instance));

    run(3h);  // three and a half hours since the first start
    ASSERT_TRUE(showing(OfflineEarningsPage::Instance));
    EXPECT_EQ(OfflineEarningsPage::Instance->CoinsTxt->text, "600");
    OfflineEarningsPage::Instance->ClaimBtnClick();
    world->seconds(3.0);
    EXPECT_EQ(coins(), 700);
    EXPECT_FALSE(showing(DailyGiftPage::Instance));

    run(25h);  // a day and more: earnings at their cap, then the daily gift
    ASSERT_TRUE(showing(OfflineEarningsPage::Instance));
    EXPECT_EQ(OfflineEarningsPage::Instance->CoinsTxt->text, "1000");
    EXPECT_FALSE(showing(DailyGiftPage::Instance));  // one page at a time
    OfflineEarningsPage::Instance->ClaimBtnClick();
    world->seconds(3.0);
    ASSERT_TRUE(showing(DailyGiftPage::Instance));
    DailyGiftPage::Instance->ClaimBtnClick();
    world->seconds(2.0);
    EXPECT_EQ(coins(), 2700);
}

TEST_F(TimedRewardsFlowTest, AClockPutBackOrJumpedAheadAndBackCannotBeFarmed) {
    run(0h);
    WelcomeGiftPage::instance->claimBtnClick();

    run(-48h);  // put back two days: nothing is due, nothing is negative
    EXPECT_FALSE(showing(OfflineEarningsPage::Instance));
    EXPECT_FALSE(showing(DailyGiftPage::Instance));
    EXPECT_EQ(coins(), 100);

    run(48h + 30h);  // forward again past the moments: one day's worth, once
    ASSERT_TRUE(showing(OfflineEarningsPage::Instance));
    OfflineEarningsPage::Instance->ClaimBtnClick();
    world->seconds(3.0);
    ASSERT_TRUE(showing(DailyGiftPage::Instance));
    DailyGiftPage::Instance->ClaimBtnClick();
    world->seconds(2.0);
    const int afterOneDay = coins();
    EXPECT_EQ(afterOneDay, 100 + 1000 + 1000);

    run(-30h);  // back again: the moments now lie ahead and count as now
    run(30h);   // and forward to where the last gifts were taken
    EXPECT_FALSE(showing(OfflineEarningsPage::Instance));
    EXPECT_FALSE(showing(DailyGiftPage::Instance));
    EXPECT_EQ(coins(), afterOneDay);
}

}  // namespace
