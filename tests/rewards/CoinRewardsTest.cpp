/*
 * Drives the coin awards, the coins-added pop-up and the toast in a loaded game, and checks the
 * balance and what the player sees. The usual path is to store a balance, open the pop-up with an
 * amount and a reward kind, and press a claim button; the double claim pays only after the fixture
 * has ended the video with its reward. Animations and delays move on through seconds() of the
 * fixture's world. The pop-up, the toast and the controller are reached through static instances
 * and keep their state from one case of a loop to the next, so a case that checks coins first sets
 * the balance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "rewards/CallbacksController.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/RewardsFixture.h"
#include "screens/ToastHandler.h"

namespace {

using testing_support::RewardsFixture;

class CoinRewardsTest : public testing::Test {
protected:
    // Loads the scene that holds the pop-up; popUp() dereferences the static instance and so
    // depends on this having run.
    CoinRewardsTest() : fixture({"scenes/game/CoinsAddedPopUp.json"}) {}
    CoinsAddedPopUp& popUp() { return *CoinsAddedPopUp::instance; }
    std::string toast() { return ToastHandler::Instance->ToastTxt->text; }
    bool toastShowing() { return ToastHandler::Instance->gameObject().activeSelf(); }
    RewardsFixture fixture;
};

TEST_F(CoinRewardsTest, AwardsAddUpSaturatingAndANegativeOneLowersTheBalance) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int balance, award, expected;
    };
    // Sums past the range stop at its end instead of wrapping: kMax - 5 plus 10 gives kMax, and
    // kMin + 1 minus 10 gives kMin. A result inside the range is exact, 100 - 5 = 95.
    for (const Case& c : {Case{0, 0, 0}, Case{10, 50, 60}, Case{kMax - 5, 10, kMax}, Case{kMax, kMax, kMax},
                          Case{100, -5, 95}, Case{100, -100, 0}, Case{kMin + 1, -10, kMin}}) {
        StaticVariables::StoreCoins(c.balance);
        CallbacksController::instance->AddCoins(c.award, RewardDescType::Gift, RewardType::Gift);
        EXPECT_EQ(fixture.coins(), c.expected) << c.balance << " + " << c.award;
    }
}

TEST_F(CoinRewardsTest, AVideoWithoutAHandlerOfItsOwnOnlyWritesALineByItsKind) {
    struct Case {
        RewardType kind;
        bool rewarded;
        const char* line;  // null: nothing
    };
    for (const Case& c : {Case{RewardType::Resume, true, "----- Resume Game play"},
                          Case{RewardType::DoubleCoins, true, "----- Give Double coins as reward"},
                          Case{RewardType::Coins, true, "------ Give coins as reward"},
                          Case{RewardType::Gift, true, nullptr}, Case{RewardType::Coins, false, nullptr}}) {
        fixture.manager().VideoRewardType = c.kind;
        StaticVariables::StoreCoins(7);
        testing_support::LogCapture log;
        CallbacksController::instance->VideoRewardCallback(c.rewarded);
        // The number of lines is checked as well as the text, so an extra line fails the case, as
        // does any line for a gift or for a video without its reward.
        EXPECT_EQ(log.lines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
        // The kinds that speak of coins leave the balance alone too: this callback only logs.
        EXPECT_EQ(fixture.coins(), 7);
    }
}

TEST_F(CoinRewardsTest, ClaimsPayTheAmountOrTwiceItAndTheBonusOnce) {
    struct Case {
        int bonus;
        bool doubled;
        int paid;
    };
    // The bonus is added after the doubling and once: 300 * 2 + 50 = 650, not 700.
    for (const Case& c : {Case{0, false, 300}, Case{0, true, 600}, Case{50, false, 350}, Case{50, true, 650}}) {
        fixture.manager().RewardToWatchAnotherVideo = c.bonus;
        StaticVariables::StoreCoins(1000);
        popUp().Open(300, RewardDescType::Gift);
        if (c.doubled) {
            popUp().Claim2XBtnClick();
            ASSERT_TRUE(fixture.endVideo(true));
            // The pop-up stays half a second to show what was paid: the doubled amount.
            fixture.world().seconds(0.3);
            EXPECT_TRUE(popUp().gameObject().activeSelf());
            ASSERT_TRUE(popUp().RewardDesc);
            EXPECT_EQ(popUp().RewardDesc->text, std::to_string(c.paid));
            // Together with the wait above this makes 0.6 seconds, past the half second after
            // which the pop-up closes.
            fixture.world().seconds(0.3);
        } else {
            // The plain claim closes the pop-up and pays at once, so no time has to pass before
            // the checks.
            popUp().ClaimBtnClick();
        }
        EXPECT_FALSE(popUp().gameObject().activeSelf());
        EXPECT_EQ(fixture.coins(), 1000 + c.paid) << c.bonus << (c.doubled ? " doubled" : " plain");
        EXPECT_EQ(toast(), std::to_string(c.paid) + " coins added successfully");
    }
}

TEST_F(CoinRewardsTest, AVideoClosedEarlyOrMissingPaysNothingAndLeavesBothClaimsUsable) {
    StaticVariables::StoreCoins(0);
    popUp().Open(200, RewardDescType::WatchVideo);
    popUp().Claim2XBtnClick();
    ASSERT_TRUE(fixture.endVideo(false));
    popUp().Claim2XBtnClick();  // no video comes this time
    // Long enough for the claim without a video to be given up and for both buttons to come back.
    // A scale of 1 on each means that neither is left shrunk.
    fixture.world().seconds(3.0);
    EXPECT_EQ(fixture.coins(), 0);
    EXPECT_TRUE(popUp().gameObject().activeSelf());
    EXPECT_EQ(popUp().ClaimBtn->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(popUp().Claim2XBtn->transform().localScale(), glm::vec3(1.0f));
    popUp().ClaimBtnClick();
    // The two failed double claims leave no trace: the plain claim pays the single amount of 200.
    EXPECT_EQ(fixture.coins(), 200);
}

TEST_F(CoinRewardsTest, RepeatedTapsAndALateVideoPayOnce) {
    StaticVariables::StoreCoins(0);
    popUp().Open(100, RewardDescType::Gift);
    popUp().Claim2XBtnClick();
    ASSERT_TRUE(fixture.endVideo(true));
    popUp().ClaimBtnClick();  // during the half second before it closes
    popUp().Claim2XBtnClick();
    // The doubled 100 has been paid already, so the later taps neither pay again nor ask for
    // another video.
    EXPECT_FALSE(fixture.videoPending());
    EXPECT_EQ(fixture.coins(), 200);

    popUp().Open(100, RewardDescType::Gift);
    popUp().Claim2XBtnClick();
    popUp().ClaimBtnClick();
    popUp().ClaimBtnClick();
    // The plain claim has paid 100 on top of the 200 while the video was still running. Its end
    // finds the reward already claimed and adds nothing, so the balance stays at 300.
    fixture.endVideo(true);  // the video ends after the plain claim
    EXPECT_EQ(fixture.coins(), 300);
}

TEST_F(CoinRewardsTest, TheThankYouLineFollowsTheRewardKind) {
    struct Case {
        RewardDescType kind;
        const char* line;
    };
    popUp().Desc->text = "before";
    // The order of the cases matters. WelcomeGift leaves the line as it is, so it first shows
    // "before" and later the text of the case ahead of it. Notification and Other empty the line,
    // and the Gift between them shows that it is filled again.
    for (const Case& c : {Case{RewardDescType::WelcomeGift, "before"}, Case{RewardDescType::WatchVideo, "Thank you for Watching!"},
                          Case{RewardDescType::WelcomeGift, "Thank you for Watching!"},
                          Case{RewardDescType::Sharing, "Thank you for Sharing!"},
                          Case{RewardDescType::Rating, "Thank you for Rating!"}, Case{RewardDescType::Gift, "Claim your gift."},
                          Case{RewardDescType::Notification, ""}, Case{RewardDescType::Gift, "Claim your gift."},
                          Case{static_cast<RewardDescType>(9), "Claim your gift."}, Case{RewardDescType::Other, ""}}) {
        popUp().Open(75, c.kind);
        EXPECT_EQ(popUp().Desc->text, c.line) << static_cast<int>(c.kind);
        EXPECT_EQ(popUp().RewardDesc->text, "75");
    }
}

TEST_F(CoinRewardsTest, TheDoubleClaimShowsAboutTwoSecondsBeforeThePlainOne) {
    popUp().Open(10, RewardDescType::Gift);
    fixture.world().seconds(1.0);
    EXPECT_GT(popUp().Claim2XBtn->transform().localScale().x, 0.5f);
    EXPECT_EQ(popUp().ClaimBtn->transform().localScale().x, 0.0f);
    // 3.2 seconds have passed in all, enough for the plain button to reach full size and for the
    // pop-up to come to rest at -20.
    fixture.world().seconds(2.2);
    EXPECT_NEAR(popUp().ClaimBtn->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(popUp().PopUp->transform().localPosition().y, -20.0f, 1e-3f);
}

TEST_F(CoinRewardsTest, TheToastGoesAfterTwoSecondsAndAFreshMessageRestartsItsTime) {
    fixture.manager().ShowToast("one");
    fixture.world().seconds(1.5);
    // Without a restart the first message's two seconds would run out at 2.0 and take this one
    // with it. The check at 3.0 still finds it; at 3.6 it has been up for 2.1 seconds and is gone.
    fixture.manager().ShowToast("two");
    fixture.world().seconds(1.5);
    EXPECT_TRUE(toastShowing());
    EXPECT_EQ(toast(), "two");
    fixture.world().seconds(0.6);
    EXPECT_FALSE(toastShowing());
}

}  // namespace
