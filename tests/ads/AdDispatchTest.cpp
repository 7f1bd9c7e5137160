/*
 * Runs a real AdManager in a small world on the scripted ad network and checks what comes out of
 * it. A test boots the world, sets flags or lists on the manager, calls RunActions with a page or
 * an action, and then looks at the network calls, the log, the noted pop-ups or the stored values.
 * Booting comes first, because the manager is reached through its instance pointer. Call records
 * pile up, so steps clear them before the call they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "ads/AdsWorld.h"
#include "engine/core/Prefs.h"
#include "engine/render/Texture.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::Kind;
using Page = AdManager::PageType;
using Action = AdManager::Actiontype;

// GoogleTest builds a new fixture for each test, so the log, the pop-up notes and the world start
// afresh. Booting is left to the test body, which lets a test change settings first.
class AdDispatchTest : public testing::Test, public AdsWorld {};

TEST_F(AdDispatchTest, InterstitialsKeepTheirIntervalAndTheFirstOneOfTheRunIsNeverHeldBack) {
    boot();
    manager().Interstitial_Lvl_Win = manager().Interstitial_Lvl_Fail = true;
    sdk().interstitialReady = true;
    struct Step {
        double at;
        Action action;
        bool shown;
    };
    // AdDelay is 90 and nothing was shown before in this run.
    const Step steps[] = {{40, Action::Lvl_Win, true}, {100, Action::Lvl_Fail, false}, {131, Action::Lvl_Win, true}};
    // The ad at 40 s starts the interval. At 100 s only 60 of the 90 seconds have passed, so none
    // is shown, and that refusal does not restart the interval: at 131 s it is 91 seconds since
    // the last ad and one is due again. Had the refusal counted, only 31 seconds would have
    // passed.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        runTo(step.at);
        sdk().clearCalls();
        manager().RunActions(step.action, 3, 0);
        EXPECT_EQ(sdk().count("showInterstitial"), step.shown ? 1u : 0u);
    }
    EXPECT_EQ(log.count("----- Show Admobe Interstitial Ad"), 2u);
    EXPECT_EQ(log.count("------- Wait for addelay or Ads Not Activated"), 1u);
    // The tolerance is needed because runTo stops at the first frame that reaches the target,
    // which can lie slightly past it.
    EXPECT_NEAR(manager().LastAdShownTime, 131.0, 0.05);
    EXPECT_TRUE(log.contains("------- RunActions ActionType=Lvl_Fail Currentlevelnumber3"));
}

TEST_F(AdDispatchTest, EachActionShowsAnInterstitialOnlyWhenItsOwnFlagIsOnWhateverTheMasterSwitch) {
    boot();
    sdk().interstitialReady = true;
    // Without an interval, an ad shown for one row cannot hold back the next, so the flags alone
    // decide.
    manager().AdDelay = 0;
    manager().IsAdsOn = 0;  // read only by the exit pop-up and the start-up: it stops nothing here
    AdManager& m = manager();
    struct Row {
        Action action;
        // Points at the manager's own flag for the action. LC_Next has none, so its row expects no
        // ad even with all the listed flags on.
        bool* flag;
    };
    const Row rows[] = {{Action::Menu_Play, &m.Interstitial_Menu_Play},
                        {Action::LvlSelection_Play, &m.Interstitial_LvlSelection_Play},
                        {Action::Upgrade_Play, &m.Interstitial_Upgrade_Play},
                        {Action::Lvl_Win, &m.Interstitial_Lvl_Win},
                        {Action::Lvl_Fail, &m.Interstitial_Lvl_Fail},
                        {Action::Pause_Home, &m.Interstitial_Pause_Home},
                        {Action::Pause_Click, &m.Interstitial_Pause_Click},
                        {Action::LC_Next, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.action));
        // Each action runs with its flag off and the others on, then the reverse. An action that
        // read another one's flag would therefore show an ad in the first round or miss one in the
        // second.
        for (bool on : {false, true}) {
            for (const Row& other : rows)
                if (other.flag) *other.flag = !on;  // every other flag the other way round
            if (row.flag) *row.flag = on;
            sdk().clearCalls();
            world->frames(1);
            m.RunActions(row.action, 1, 0);
            EXPECT_EQ(sdk().count("showInterstitial"), on && row.flag ? 1u : 0u) << "flag " << on;
        }
    }
}

TEST_F(AdDispatchTest, WithNoInterstitialReadyTheGameGoesOnTheIntervalRestartsAndANewOneIsLoaded) {
    boot();
    manager().Interstitial_Lvl_Win = true;
    runTo(10);
    // Drops the calls made during start-up, so the single load counted below is the one this
    // failed attempt asked for.
    sdk().clearCalls();
    manager().RunActions(Action::Lvl_Win, 1, 0);
    EXPECT_EQ(sdk().count("showInterstitial"), 0u);
    EXPECT_EQ(sdk().count("loadInterstitial"), 1u);
    // The interval runs from the attempt at 10 s, although nothing was shown.
    EXPECT_NEAR(manager().LastAdShownTime, 10.0, 0.05);
    // Dropped, not queued: a fill inside the interval shows nothing by itself.
    sdk().interstitialReady = true;
    sdk().emit(Kind::InterstitialReady);
    world->frames(5);
    // An ad is ready by now, but only five frames have passed since the attempt, so the interval
    // refuses it.
    manager().RunActions(Action::Lvl_Win, 1, 0);
    EXPECT_EQ(sdk().count("showInterstitial"), 0u);
    EXPECT_TRUE(log.contains("------- Wait for addelay or Ads Not Activated"));
}

TEST_F(AdDispatchTest, TheLaunchInterstitialIsTriedOncePerRunAlthoughTheGameSceneReloads) {
    boot();
    manager().Interstitial_Launch_Ad = true;
    manager().AdDelay = 0;
    sdk().interstitialReady = true;
    // The loop is bounded so that a scene that never loads ends in the assertion below instead of
    // hanging the test. The reloads then surely act on the game scene.
    for (int i = 0; i < 400 && world->engine().scenes().activeScene()->buildIndex() != 1; ++i) world->frames(1);
    ASSERT_EQ(world->engine().scenes().activeScene()->buildIndex(), 1);
    for (int reload = 0; reload < 2; ++reload) {
        world->engine().scenes().reloadActiveScene();
        world->frames(3);
    }
    // The first load and two reloads give three launch actions but one ad. AdDelay is 0, so the
    // interval cannot be what stopped the other two: the launch flag, cleared after the first try,
    // did.
    EXPECT_EQ(log.count("------- RunActions ActionType=Launch_Ad Currentlevelnumber1"), 3u);
    EXPECT_EQ(sdk().count("showInterstitial"), 1u);
    EXPECT_FALSE(manager().Interstitial_Launch_Ad);
}

// One row: the page and level reported, the five level lists, the stored rating and watch state,
// the network setting, and the pop-ups expected in order. The rows fill the fields by position, so
// a new field has to go into each row at the same place.
struct PopUpCase {
    const char* name;
    Page page;
    int level;
    std::vector<int> rate, share, gift, unlockAfterWin, unlockAfterLoss;
    const char* isRated;
    int itemWatched;
    const char* reachability;
    std::vector<std::string> opened;
};

// The case's own words name it in the test list.
void PrintTo(const PopUpCase& f, std::ostream* os) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class PopUpDispatchTest : public testing::TestWithParam<PopUpCase>, public AdsWorld {};

TEST_P(PopUpDispatchTest, OpensThePagesTheListsNameInOrder) {
    const PopUpCase& c = GetParam();
    // Set before the boot, so that start-up already runs with this network state.
    world->settings().set("reachability", c.reachability);
    boot();
    world->store().setString("IsRated", c.isRated);
    world->store().setInt("UpgradeSingleItemWatch", c.itemWatched);
    AdManager& m = manager();
    // The lists go in after the boot, because a start empties the unlock lists and would discard
    // values set earlier.
    m.RatingPopInLevels = c.rate;
    m.SharingPopInLevels = c.share;
    m.GiftPopInLevels = c.gift;
    m.WatchToUnlockPopList_LC = c.unlockAfterWin;
    m.WatchToUnlockPopList_LF = c.unlockAfterLoss;
    m.RunActions(c.page, c.level, 0);
    EXPECT_EQ(popUps, c.opened);
}

// The last argument turns each row's name into its test name, so names have to be unique and free
// of spaces. In the row for an unlock after a loss, level 9 is in the rating and gift lists as
// well and an item was watched, yet only the unlock opens.
INSTANTIATE_TEST_SUITE_P(
    Lists, PopUpDispatchTest,
    testing::Values(
        PopUpCase{"RateBeforeShareWhileNotRated", Page::LCPage, 4, {4}, {4}, {}, {}, {}, "false", 0, "local", {"RatePage"}},
        PopUpCase{"ShareOnceRated", Page::LCPage, 4, {4}, {4}, {}, {}, {}, "true", 0, "carrier", {"SharePage"}},
        PopUpCase{"RateThenGiftBox", Page::LCPage, 6, {6}, {}, {6}, {}, {}, "false", 0, "local", {"RatePage", "GiftBoxPopUp"}},
        PopUpCase{"ShareThenGiftBox", Page::LCPage, 6, {}, {6}, {6}, {}, {}, "false", 0, "local", {"SharePage", "GiftBoxPopUp"}},
        PopUpCase{"GiftBoxWinsOverUnlock", Page::LCPage, 7, {}, {}, {7}, {7}, {}, "false", 0, "local", {"GiftBoxPopUp"}},
        PopUpCase{"UnlockAfterAWin", Page::LCPage, 8, {}, {}, {}, {8}, {}, "false", 0, "local", {"WatchToUnlockPopUp"}},
        PopUpCase{"NoUnlockOnceAnItemWasWatched", Page::LCPage, 8, {}, {}, {}, {8}, {}, "false", 1, "local", {}},
        PopUpCase{"UnlockAfterALossIgnoresTheWatchedItem", Page::LFPage, 9, {9}, {}, {9}, {}, {9}, "false", 1, "local",
                  {"WatchToUnlockPopUp"}},
        PopUpCase{"NothingWithoutNetwork", Page::LCPage, 6, {6}, {6}, {6}, {6}, {}, "false", 0, "none", {}},
        PopUpCase{"NothingAfterALossWithoutNetwork", Page::LFPage, 9, {}, {}, {}, {}, {9}, "false", 0, "none", {}},
        PopUpCase{"UnlistedLevel", Page::LCPage, 5, {4}, {4}, {4}, {4}, {4}, "false", 0, "local", {}}),
    [](const testing::TestParamInfo<PopUpCase>& row) { return std::string(row.param.name); });

TEST_F(AdDispatchTest, TheBannerFollowsTheLastPageAndStaysAwayWhileTheMenuAdCoversTheMenu) {
    bootIntoGame();
    AdManager& m = manager();
    // Reports the banner as loaded first, so that each page below leads to an immediate display or
    // hide call.
    sdk().emit(Kind::BannerLoaded);
    m.BannerAd_Menu = m.BannerAd_InGame = m.BannerAd_Settings = true;
    m.BannerAd_LCPage = true;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* call;
    };
    // The steps share one manager and build on each other, so their order matters. The
    // out-of-range page repeats the hide call of the step before it. Settings has its flag on but
    // still hides the banner, because the hold set by the menu ad lasts until the menu or a level
    // lifts it.
    const Step steps[] = {
        {"menu", [&] { m.RunActions(Page::Menu, 1, 0); }, "displayBanner"},
        {"complete page without its flag", [&] { m.BannerAd_LCPage = false; m.RunActions(Page::LCPage, 2, 0); }, "hideBanner"},
        {"a page out of range keeps the last decision", [&] { m.RunActions(static_cast<Page>(42), 1, 0); }, "hideBanner"},
        {"settings", [&] { m.RunActions(Page::Settings, 1, 0); }, "displayBanner"},
        {"the menu ad opens", [&] {
             m.IsMenuAdOn = 1;
             // One pixel is enough: a texture that is present makes the menu ad ready to open.
             m.MenuAdTexture = std::make_shared<engine::Texture>(1, 1, std::vector<uint8_t>{1, 2, 3, 255});
             m.RunActions(Page::Menu, 1, 0);
         }, "hideBanner"},
        {"settings while the menu ad is up", [&] { m.RunActions(Page::Settings, 1, 0); }, "hideBanner"},
        {"the menu again: the ad has been shown", [&] { m.RunActions(Page::Menu, 1, 0); }, "displayBanner"},
        {"the menu ad again, then a level", [&] {
             // Marks the ad as not yet shown, so it can open a second time. The calls are cleared
             // after it opens, which leaves only the level's own call to be compared.
             m.IsMenuAdShown = false;
             m.RunActions(Page::Menu, 1, 0);
             sdk().clearCalls();
             m.RunActions(Page::InGame, 1, 0);
         }, "displayBanner"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sdk().clearCalls();
        step.act();
        EXPECT_THAT(sdk().calls(), testing::ElementsAre(step.call));
    }
    EXPECT_TRUE(log.contains("------- RunActions pageType=Settings Currentlevelnumber1"));
    EXPECT_TRUE(log.contains("------- RunActions pageType=42 Currentlevelnumber1"));
}

TEST_F(AdDispatchTest, ABannerAskedForWhileItLoadsIsShownOrHiddenByTheLastPageWhenItArrives) {
    for (bool wantedAtTheEnd : {true, false}) {
        SCOPED_TRACE(wantedAtTheEnd);
        // Each round needs a banner that has not arrived yet, hence a world of its own. The
        // fixture's world is never booted in this test.
        AdsWorld fresh;
        fresh.bootIntoGame();
        AdManager& m = fresh.manager();
        EXPECT_EQ(fresh.sdk().count("loadBanner(bottom)"), 1u);  // at start
        m.BannerAd_Menu = true;
        m.BannerAd_InGame = wantedAtTheEnd;
        fresh.sdk().clearCalls();
        // Both pages are reported before the banner arrives. The menu wants it in both rounds, so
        // the hide call in the second round shows that only the later page counts.
        m.RunActions(Page::Menu, 1, 0);
        m.RunActions(Page::InGame, 1, 0);
        EXPECT_EQ(fresh.sdk().count("loadBanner(bottom)"), 0u);  // one load is out already
        fresh.sdk().emit(Kind::BannerLoaded);
        EXPECT_THAT(fresh.sdk().calls(), testing::ElementsAre(wantedAtTheEnd ? "displayBanner" : "hideBanner"));
        EXPECT_TRUE(fresh.log.contains(std::string("------- Check NShowBannerAd IsShowBannerAd=") +
                                       (wantedAtTheEnd ? "True" : "False")));
    }
}

TEST_F(AdDispatchTest, PageVisitCountersStoreTheValueReadPlusOne) {
    boot();
    struct Step {
        Page page;
        const char* key;
        int stored;
    };
    // The first visit stores 2, so the value read before it was 1. The two pages count apart:
    // upgrades also begin at 2 after two visits to level selection.
    const Step steps[] = {{Page::LvlSelection, "LevelsPageNavigationCount", 2},
                          {Page::LvlSelection, "LevelsPageNavigationCount", 3},
                          {Page::Upgrade, "UpgradePageNavigationCount", 2}};
    for (const Step& step : steps) {
        manager().RunActions(step.page, 1, 0);
        // The fallback of -1 matches no expected count, so a key that was never written fails the
        // check.
        EXPECT_EQ(world->store().getInt(step.key, -1), step.stored) << step.key;
        EXPECT_EQ(manager().PageNavigateCount, step.stored);
    }
}

TEST_F(AdDispatchTest, TheDelayedRatePromptOpensAfterItsDelayOnlyForAListedUnratedLevel) {
    boot();
    manager().RatingPopInLevels = {3};
    EXPECT_FALSE(manager().CheckAndDisplayPopUp(2));
    // The answer comes at once, the page later: nothing is open after 0.9 s, and the rate page is
    // there by 1.1 s.
    EXPECT_TRUE(manager().CheckAndDisplayPopUp(3));
    world->seconds(0.9);
    EXPECT_TRUE(popUps.empty());
    world->seconds(0.2);
    EXPECT_THAT(popUps, testing::ElementsAre("RatePage"));
    world->store().setString("IsRated", "true");
    EXPECT_FALSE(manager().CheckAndDisplayPopUp(3));
}

TEST_F(AdDispatchTest, APopUpPageThatIsNotInTheScenesIsReportedAndSkipped) {
    boot();
    // Removes the watcher that would have noted the pop-up, so the manager has to look for the
    // page itself. It finds none and logs that, and the call still returns normally.
    watching.reset();
    manager().GiftPopInLevels = {2};
    manager().RunActions(Page::LCPage, 2, 0);
    EXPECT_TRUE(log.contains("no GiftBoxPopUp in the game scene: it does not open"));
}

}  // namespace
