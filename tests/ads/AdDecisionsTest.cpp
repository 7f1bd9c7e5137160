/*
 * Calls decidePage, decideAction and interstitialDue over tables of inputs and compares what they
 * return. Each test builds the configuration it needs and hands it over together with a page or an
 * action, so no test leans on another. Banner and interstitial switches start as lists of numbers,
 * and a setter has to turn them into flags before a decision is asked for. The checks sit in
 * shared loops, so SCOPED_TRACE adds the row to a failure message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ads/AdDecisions.h"

// The manager's decisions as plain functions: no world, no clock, no network, only tables.

namespace {

using Page = AdManager::PageType;
using Action = AdManager::Actiontype;
using testing::ElementsAreArray;

// Some levels stand in two lists, which is what shows the priority between them: 4 is in rating
// and sharing, 6 in rating and gift, 7 in gift and the unlock after a win. Levels 5, 8 and 9 are
// in one list each.
void setLists(CommonConfig& m) {
    m.RatingPopInLevels = {4, 6};
    m.SharingPopInLevels = {4, 5};
    m.GiftPopInLevels = {6, 7};
    m.WatchToUnlockPopList_LC = {7, 8};
    m.WatchToUnlockPopList_LF = {9};
}

TEST(AdDecisionsTest, TheOutcomePagesOpenThePopUpsTheirListsNameInOrder) {
    CommonConfig m;
    setLists(m);
    struct Case {
        const char* what;
        Page page;
        int level;
        PageReportState state;
        std::vector<PopUpPage> popUps;
    };
    const PageReportState online{.online = true};
    const PageReportState rated{.online = true, .rated = true};
    const PageReportState watched{.online = true, .unlockItemWatched = true};
    // Level 6 is in the rating and gift lists, so it opens two pages, the rate page first. Level 7
    // is in the gift and unlock lists but opens the gift box alone. A watched item stops the
    // unlock after a win at level 8, yet not after a loss at level 9.
    const Case cases[] = {
        {"rate before share while not rated", Page::LCPage, 4, online, {PopUpPage::RatePage}},
        {"share once rated", Page::LCPage, 4, rated, {PopUpPage::SharePage}},
        {"rate, then the gift box", Page::LCPage, 6, online, {PopUpPage::RatePage, PopUpPage::GiftBoxPopUp}},
        {"the gift box wins over the unlock", Page::LCPage, 7, online, {PopUpPage::GiftBoxPopUp}},
        {"unlock after a win", Page::LCPage, 8, online, {PopUpPage::WatchToUnlockPopUp}},
        {"no unlock once an item was watched", Page::LCPage, 8, watched, {}},
        {"nothing without the network", Page::LCPage, 6, PageReportState{}, {}},
        {"an unlisted level", Page::LCPage, 3, online, {}},
        {"unlock after a loss, watched or not", Page::LFPage, 9, watched, {PopUpPage::WatchToUnlockPopUp}},
        {"nothing after a loss without the network", Page::LFPage, 9, PageReportState{}, {}},
        {"a loss does not rate", Page::LFPage, 4, online, {}},
        {"other pages open no pop-up", Page::Settings, 4, online, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The matcher compares length and order too, so an extra pop-up fails the row and an empty
        // list demands that none opens.
        EXPECT_THAT(decidePage(m, c.page, c.level, c.state).popUps, ElementsAreArray(c.popUps));
    }
}

TEST(AdDecisionsTest, EachPageWantsItsOwnBannerAndTheMenuAdHoldsItBack) {
    CommonConfig m;
    // Read in the order of the rows below, from the menu to loading, the ten entries are the
    // banner values those rows expect: 1 for the menu, 0 for level selection, 1 for upgrades and
    // so on.
    m.BannerAdInPages = {1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    m.SetBannerAdInpages();
    m.IsMenuAdOn = 1;
    struct Case {
        const char* what;
        Page page;
        PageReportState state;
        bool banner;
        // Three answers are possible: true holds the banner back, false lifts that hold, and no
        // value leaves the hold as it is. Only the menu and a level expect a value.
        std::optional<bool> forceHide;
        bool menuAd;
        const char* counted;
    };
    const PageReportState ready{.menuAdReady = true};
    const PageReportState shown{.menuAdShown = true, .menuAdReady = true};
    // In the first row the banner is wanted and held back at once. The two are separate answers,
    // so the page's own wish is not lost while the menu ad is up.
    const Case cases[] = {
        {"the menu with its ad ready", Page::Menu, ready, true, true, true, nullptr},
        {"the menu, its ad already shown", Page::Menu, shown, true, false, false, nullptr},
        {"the menu before the ad's image", Page::Menu, PageReportState{}, true, false, false, nullptr},
        {"level selection counts its visits", Page::LvlSelection, ready, false, std::nullopt, false,
         "LevelsPageNavigationCount"},
        {"upgrades count theirs", Page::Upgrade, ready, true, std::nullopt, false, "UpgradePageNavigationCount"},
        {"a level lets the banner back", Page::InGame, ready, true, false, false, nullptr},
        {"level complete", Page::LCPage, ready, false, std::nullopt, false, nullptr},
        {"level fail", Page::LFPage, ready, true, std::nullopt, false, nullptr},
        {"pause", Page::Pause, ready, false, std::nullopt, false, nullptr},
        {"settings", Page::Settings, ready, true, std::nullopt, false, nullptr},
        {"store", Page::Store, ready, false, std::nullopt, false, nullptr},
        {"loading", Page::Loading, ready, true, std::nullopt, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageDecision d = decidePage(m, c.page, 1, c.state);
        EXPECT_EQ(d.showBanner, c.banner);
        EXPECT_EQ(d.forceHideBanner, c.forceHide);
        EXPECT_EQ(d.openMenuAd, c.menuAd);
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // a nullptr row demands that no visit is counted.
        EXPECT_STREQ(d.navigationCountKey, c.counted);
    }
    m.IsMenuAdOn = 0;
    EXPECT_FALSE(decidePage(m, Page::Menu, 1, ready).openMenuAd) << "the menu ad switched off";
    // A page the manager does not know leaves the banner as it was.
    const PageDecision unknown = decidePage(m, static_cast<Page>(42), 1, ready);
    EXPECT_FALSE(unknown.showBanner);
    // This asks whether the optional holds a value, not whether a held value is false.
    EXPECT_FALSE(unknown.forceHideBanner);
}

TEST(AdDecisionsTest, EachActionFollowsItsOwnSwitchAndTheLaunchAdIsSpentOnce) {
    CommonConfig m;
    // The eight entries belong to the first eight actions below, in that order. LC_Next has no
    // entry and never asks for an interstitial here.
    m.AdInPages = {1, 0, 1, 0, 1, 0, 1, 0};
    m.SetInterstitalAdInpages();
    struct Case {
        Action action;
        bool interstitial, spent;
    };
    const Case cases[] = {{Action::Launch_Ad, true, true},        {Action::Menu_Play, false, false},
                          {Action::LvlSelection_Play, true, false}, {Action::Upgrade_Play, false, false},
                          {Action::Lvl_Win, true, false},           {Action::Lvl_Fail, false, false},
                          {Action::Pause_Home, true, false},        {Action::Pause_Click, false, false},
                          {Action::LC_Next, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.action));
        const ActionDecision d = decideAction(m, c.action);
        EXPECT_EQ(d.interstitial, c.interstitial);
        EXPECT_EQ(d.launchAdSpent, c.spent);
    }
    // With the launch flag cleared, the same action that was granted above is refused.
    m.Interstitial_Launch_Ad = false;
    EXPECT_FALSE(decideAction(m, Action::Launch_Ad).interstitial);
}

TEST(AdDecisionsTest, AnInterstitialWaitsForItsIntervalFromTheLastOne) {
    // The interval is now minus last, and its end counts as due: 90 - 0 reaches 90 and passes,
    // while 89.9 - 0 does not. With last at -90, time 0 is already 90 seconds on. A delay of 0 is
    // due even at the very moment of the last ad.
    struct Case {
        float now, last;
        int delay;
        bool due;
    };
    // The document sets the last one AdDelay seconds back, so the first of a run is never held.
    const Case cases[] = {{0, -90, 90, true}, {40, 0, 90, false}, {90, 0, 90, true}, {89.9f, 0, 90, false},
                          {5, 5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " after " << c.last << " with " << c.delay);
        EXPECT_EQ(interstitialDue(c.now, c.last, c.delay), c.due);
    }
}

}  // namespace
