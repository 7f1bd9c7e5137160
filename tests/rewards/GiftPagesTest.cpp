/*
 * Exercises the pages that hand out offline earnings, gift box coins, item unlocks and the welcome
 * gift. Each fixture loads the scenes its pages need, and the tests press the page's own handlers,
 * end the video through the fixture and read back coins, preferences and visible objects. The gift
 * box pays nothing itself: it passes an amount to the coin pop-up, which pays on its own claim.
 * Unlocks and the position of the next offer live in preferences, so they carry over from one
 * opening to the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/DailyGiftPage.h"
#include "rewards/DateController.h"
#include "rewards/GiftPages.h"
#include "rewards/RewardsFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::RewardsFixture;

TEST(OfflineEarningsAmountTest, TwoHundredForEveryWholeHourUpToAThousandAndNothingForAClockPutBack) {
    struct Case {
        double hours;
        int coins;
    };
    // Whole hours count, so 4.9 hours give 4 * 200 = 800, and the cap of 1000 is reached at 5. The
    // value 1e300 fits no integer type, and converting it is undefined in C++, so the cap has to
    // apply before the conversion. NaN compares false with everything and has to end as 0.
    for (const Case& c : {Case{0.99, 0}, Case{1.0, 200}, Case{4.9, 800}, Case{5.0, 1000}, Case{72, 1000},
                          Case{-3.0, 0}, Case{1e300, 1000}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(OfflineEarningsPage::EarningsFor(c.hours), c.coins) << c.hours;
    }
}

class OfflineEarningsTest : public testing::Test {
protected:
    // Starting from zero makes the balance equal to what the page paid.
    OfflineEarningsTest() : fixture({"scenes/game/OfflineEarningsPage.json"}) { StaticVariables::StoreCoins(0); }
    OfflineEarningsPage& page() { return *OfflineEarningsPage::Instance; }
    RewardsFixture fixture;
};

TEST_F(OfflineEarningsTest, OpeningShowsTheAmountAndRestartsTheAbsenceClockClaimedOrNot) {
    fixture.clock().advance(3h);
    // The amount comes from the argument, 3.2 hours giving 600, not from the three hours the clock
    // was moved.
    page().Open(3.2);
    EXPECT_EQ(page().CoinsTxt->text, "600");
    page().Close();
    // Opening alone stores the current moment. Without that, closing the page unclaimed would
    // leave the three hours in place to be offered again.
    EXPECT_EQ(DateController::Instance->GetTimeSpanDifference_OfflineEarnings().count(), 0);
    EXPECT_EQ(fixture.coins(), 0);
}

TEST_F(OfflineEarningsTest, AWatchedVideoPaysTwiceAndOneClosedEarlyPaysThePlainAmountOnce) {
    struct Case {
        double hours;
        bool watched;
        int paid;
    };
    // Doubling comes after the cap: 9 hours are worth 1000 and pay 2000. A video closed early
    // still pays the plain amount, 400 for 2.5 hours.
    for (const Case& c : {Case{2.5, true, 800}, Case{2.5, false, 400}, Case{9, true, 2000}}) {
        StaticVariables::StoreCoins(0);
        page().Open(c.hours);
        page().Claim_DoubleClick();
        ASSERT_TRUE(fixture.endVideo(c.watched));
        // The video's end has already settled this offer, so the plain claim must add nothing.
        page().ClaimBtnClick();
        EXPECT_EQ(fixture.coins(), c.paid);
        EXPECT_TRUE(page().CoinsBlastEffect->activeSelf());
        fixture.world().seconds(1.6);
        EXPECT_FALSE(page().gameObject().activeSelf());
    }
}

class GiftPagesTest : public testing::Test {
protected:
    GiftPagesTest()
        : fixture({"scenes/game/GiftBoxPopUp.json", "scenes/game/WatchToUnlockPopUp.json",
                   "scenes/game/CoinsAddedPopUp.json"}) {
        StaticVariables::StoreCoins(0);
    }
    GiftBoxPopUp& giftBox() { return *GiftBoxPopUp::instance; }
    WatchToUnlockPopUp& unlock() { return *WatchToUnlockPopUp::instance; }
    // Item numbers in the preference keys start at 1, while SelectedUpgradeIndex and the preview
    // list start at 0: index 3 is Sportbike_4.
    static void unlockItems(const std::vector<int>& numbers) {
        for (int n : numbers) engine::prefs::setInt("Sportbike_" + std::to_string(n), 1);
    }
    std::vector<bool> previewsShown() {
        std::vector<bool> shown;
        for (const auto& item : unlock().AllUpgrades) shown.push_back(item->activeSelf());
        return shown;
    }
    RewardsFixture fixture;
};

TEST_F(GiftPagesTest, AWatchedGiftVideoOpensTheCoinPopUpWithOneOfTheListedAmounts) {
    fixture.manager().GiftBoxCoinsList = {100, 250, 400};
    std::set<int> offered;
    // The amount is drawn at random, so the loop repeats until each one should have turned up.
    // With even, independent draws, the chance that 40 rounds miss one of three amounts is about 3
    // * (2/3)^40, or three in ten million.
    for (int i = 0; i < 40; ++i) {
        giftBox().Open();
        giftBox().ContinueBtnClick();
        ASSERT_TRUE(fixture.endVideo(true));
        EXPECT_FALSE(giftBox().gameObject().activeSelf());
        ASSERT_TRUE(CoinsAddedPopUp::instance->gameObject().activeSelf());
        EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Claim your gift.");
        offered.insert(CoinsAddedPopUp::instance->gotCoins);
        CoinsAddedPopUp::instance->Close();
    }
    EXPECT_EQ(offered, (std::set<int>{100, 250, 400}));
    EXPECT_EQ(fixture.coins(), 0);  // paid only when the coin pop-up is claimed
}

TEST_F(GiftPagesTest, TheGiftBoxStaysForAVideoClosedEarlyAndOpensNothingWithNoAmounts) {
    // An empty list has no element to pick. After a watched video the box still closes, but the
    // coin pop-up must stay shut rather than open without an amount.
    fixture.manager().GiftBoxCoinsList = {};
    giftBox().Open();
    giftBox().ContinueBtnClick();
    ASSERT_TRUE(fixture.endVideo(false));
    EXPECT_TRUE(giftBox().gameObject().activeSelf());
    giftBox().ContinueBtnClick();
    ASSERT_TRUE(fixture.endVideo(true));
    EXPECT_FALSE(giftBox().gameObject().activeSelf());
    EXPECT_FALSE(CoinsAddedPopUp::instance->gameObject().activeSelf());
}

TEST_F(GiftPagesTest, TheOfferSearchesOnFromTheStoredPositionForALockedItem) {
    struct Case {
        std::vector<int> unlocked;  // item numbers (the list holds 1 to 4)
        int start;
        int offered;
        int stored;
    };
    // With items 1 and 2 unlocked, the search from index 0 passes 0 and 1 and stores 2. With item
    // 4 unlocked and a start at 3, it wraps round to 0. A start outside 0 to 3, such as 4, 9 or
    // -2, offers the first item and leaves the stored position unchanged.
    for (const Case& c : {Case{{1, 2}, 0, 2, 2}, Case{{}, 4, 0, 4}, Case{{}, 9, 0, 9}, Case{{4}, 3, 0, 0},
                          Case{{1, 2, 3}, 1, 3, 3}, Case{{}, -2, 0, -2}}) {
        // Preferences outlast each round of the loop, so all four items are locked again before
        // the case unlocks its own.
        for (int n = 1; n <= 4; ++n) engine::prefs::setInt("Sportbike_" + std::to_string(n), 0);
        unlockItems(c.unlocked);
        engine::prefs::setInt("CurrentUpgradeIndex", c.start);
        unlock().Open();
        ASSERT_TRUE(unlock().gameObject().activeSelf());
        EXPECT_EQ(unlock().SelectedUpgradeIndex, c.offered) << "start " << c.start;
        EXPECT_EQ(engine::prefs::getInt("CurrentUpgradeIndex", 0), c.stored) << "start " << c.start;
        std::vector<bool> expected(4, false);
        expected[static_cast<size_t>(c.offered)] = true;
        EXPECT_EQ(previewsShown(), expected);
        EXPECT_TRUE(unlock().WatchTounlockPop->activeSelf());
        unlock().Close();
    }
}

TEST_F(GiftPagesTest, AnUnlockShowsTheSuccessViewUntilTheSceneReloadsAndAFullListShowsNothing) {
    // Only item 4, at index 3, is left to offer, so unlocking it also completes the list.
    unlockItems({1, 2, 3});
    unlock().Open();
    unlock().WatchToUnlockBtnClick();
    ASSERT_TRUE(fixture.endVideo(false));  // closed early: the offer stays
    EXPECT_TRUE(unlock().WatchTounlockPop->activeSelf());
    EXPECT_EQ(engine::prefs::getInt("Sportbike_4", 0), 0);
    unlock().WatchToUnlockBtnClick();
    ASSERT_TRUE(fixture.endVideo(true));
    EXPECT_EQ(engine::prefs::getInt("Sportbike_4", 0), 1);
    EXPECT_TRUE(unlock().CongratulationsPop->activeSelf());
    EXPECT_FALSE(unlock().WatchTounlockPop->activeSelf());
    EXPECT_EQ(engine::prefs::getInt("UpgradeSingleItemWatch", 0), 1);
    // The success view keeps the preview of the item just unlocked, although that item is no
    // longer locked.
    EXPECT_EQ(previewsShown(), (std::vector<bool>{false, false, false, true}));

    unlock().ContinueBtnClick();
    unlock().Open();  // still this scene: the success view again
    EXPECT_TRUE(unlock().CongratulationsPop->activeSelf());
    unlock().Close();

    unlock().IsShowUnlockedPop = false;  // as after the next load of the scene
    // With the flag cleared and all four items unlocked there is neither a success view nor an
    // offer, so the page does not appear.
    unlock().Open();
    EXPECT_FALSE(unlock().gameObject().activeSelf());
}

TEST_F(GiftPagesTest, TheDeclineLabelIsInvisibleForTwoSecondsAndFullyThereAfterFour) {
    unlock().Open();
    engine::ui::Text* label = unlock().declineLabel();
    ASSERT_NE(label, nullptr);
    for (double t : {0.1, 1.0, 1.9}) {
        // Here t is a reading of the engine clock, not a step. The loop advances by what is still
        // missing plus a sixtieth of a second, so its last check falls at about 1.92, just before
        // the fade begins.
        fixture.world().seconds(t - fixture.world().engine().clock().time() + 1.0 / 60);
        EXPECT_EQ(label->color.a, 0.0f);
    }
    fixture.world().seconds(1.0);
    EXPECT_GT(label->color.a, 0.0f);
    EXPECT_LT(label->color.a, 1.0f);
    // This brings the clock to about 4.1 seconds, past the end of the fade.
    fixture.world().seconds(1.2);
    EXPECT_EQ(label->color.a, 1.0f);
}

class WelcomeGiftTest : public testing::Test {
protected:
    WelcomeGiftTest() : fixture({"scenes/startup/WelcomeGiftPage.json"}, &firstRun) {
        StaticVariables::StoreCoins(5);
        fixture.manager().WelcomeGiftReward = 100;
    }
    // Members are built in the order they are declared and destroyed in reverse. The store must
    // stay above the fixture, which receives its address and must not outlive it.
    platform::MemoryStore firstRun;
    RewardsFixture fixture;
};

TEST_F(WelcomeGiftTest, TheGiftPaysOnceAndClosesOnItsClaim) {
    WelcomeGiftPage& page = *WelcomeGiftPage::instance;
    page.Open();
    page.claimBtnClick();
    // The second press finds the gift already claimed, so the balance is 5 + 100 and not 205.
    page.claimBtnClick();
    EXPECT_EQ(fixture.coins(), 105);
    EXPECT_FALSE(page.gameObject().activeSelf());
    EXPECT_FALSE(page.ClaimBtn->getComponent<engine::ui::Button>()->interactable);
    EXPECT_EQ(engine::prefs::getInt(WelcomeGiftPage::kClaimedKey, 0), 1);
    page.Open();  // shown again by hand, it pays no second time
    page.claimBtnClick();
    EXPECT_EQ(fixture.coins(), 105);
}

}  // namespace
