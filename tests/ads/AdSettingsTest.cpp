/*
 * Follows values from outside into the ad code along three routes: settings text into house ad
 * options, settings into the privacy policy link, and scene JSON into the manager's fields. The
 * first test needs no scene, the second boots a world after writing its settings, and the third
 * writes a scene file and loads it. Bad or absent values are expected to leave a log line rather
 * than to stop the program, so the log is checked beside the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdsWorld.h"
#include "ads/HouseAdOverlay.h"

namespace {

using ads_testing::AdsWorld;

TEST(AdSettingsTest, HouseAdSettingsAreReadAndABadOneIsNamedAndLeftAtItsDefault) {
    struct Case {
        const char* key;
        const char* value;
        // A pointer to a member lets one table check different fields of the options.
        double platform::mediation::HouseAdOptions::*field;
        double expected;
        bool reported;
    };
    using O = platform::mediation::HouseAdOptions;
    // A fill rate of 1.5 ends at 1.0, the same default that the unreadable "half" gives. Zero is
    // accepted as a close delay, while -1 is refused as a load delay. "8s" is refused whole and
    // not read as 8.
    const Case cases[] = {
        {"house_ads_fill_rate", "0.25", &O::fillRate, 0.25, false},
        {"house_ads_fill_rate", "1.5", &O::fillRate, 1.0, true},
        {"house_ads_fill_rate", "half", &O::fillRate, 1.0, true},
        {"house_ads_load_delay", "4", &O::loadDelay, 4.0, false},
        {"house_ads_load_delay", "-1", &O::loadDelay, 1.0, true},
        {"house_ads_close_delay", "0", &O::interstitialCloseDelay, 0.0, false},
        {"house_ads_video_seconds", "8s", &O::videoSeconds, 15.0, true},
        {"house_ads_video_seconds", "", &O::videoSeconds, 15.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // A new capture for each row means that the first line belongs to this row's setting.
        testing_support::LogCapture log;
        platform::Settings settings;
        settings.set(c.key, c.value);
        const O options = houseAdOptions(settings, O{});
        EXPECT_DOUBLE_EQ(options.*c.field, c.expected);
        // The emptiness check has to come first, since front() on an empty list is undefined.
        // Position 0 means that the line begins with the setting's name.
        const bool named = !log.lines().empty() && log.lines().front().find(std::string("setting ") + c.key) == 0;
        EXPECT_EQ(named, c.reported);
    }
}

TEST(AdSettingsTest, ThePrivacyPolicyOpensFromItsOwnAddressOrTheStorageHost) {
    struct Case {
        const char* privacy;
        const char* endpoint;
        std::vector<std::string> opened;
    };
    // A null means that the setting is not written at all. The policy's own address wins even when
    // a storage host is set; otherwise the page name is appended to the host.
    const Case cases[] = {
        {"https://maker.example/privacy", "https://cdn.example", {"https://maker.example/privacy"}},
        {nullptr, "https://cdn.example", {"https://cdn.example/Privacy-Policy.html"}},
        {nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        AdsWorld w;
        // Settings are written before the boot, so the manager starts with them in place.
        if (c.privacy) w.world->settings().set("privacy_policy_url", c.privacy);
        if (c.endpoint) w.world->settings().set("promotion_endpoint", c.endpoint);
        w.boot();
        w.manager().PrivayPolicyClick();
        EXPECT_EQ(w.links.opened(), c.opened);
        if (c.opened.empty()) {  // these test assets ship no privacy page of their own
            // Built from the same assets folder the engine uses, so the text matches the logged
            // path exactly.
            const auto page = w.world->engine().assetsDir() / "privacy/privacy-policy.html";
            EXPECT_TRUE(w.log.contains("no privacy policy address is set and the bundled page is missing: " + page.string()));
        }
    }
}

}  // namespace

namespace {

// The values a game's start-up scene gives the manager before any document arrives: the
// switches, the gift box amounts, the promoted games and the two ads' links.
TEST(AdSceneConfigurationTest, TheManagersDocumentValuesCanBeSetInTheScene) {
    // Declared before the world, so it is destroyed after it and the scene file outlives its user.
    testing_support::TempDir dir;
    dir.write("Configured.json", R"({"objects": [{"name": "AdManager", "components": [{"type": "AdManager",
        "IsAdsOn": 1, "IsMenuAdOn": 1,
        "WatchToUnlockPopList_LC": [3, 8], "WatchToUnlockPopList_LF": [5], "GiftBoxCoinsList": [50, 100, 150],
        "MgImgLinkList": ["https://img.example/a.png"], "MgLinkToList": ["market://details?id=a"],
        "MenuAdImgLink": "https://img.example/menu.png", "MenuAdLinkTo": "https://games.example/menu",
        "ExitAdImgLink": "https://img.example/exit.png", "ExitAdLinkTo": "https://games.example/exit"}]}]})");
    testing_support::TestWorld world(testing_support::shippedAssets());
    world.loadScene(dir.path() / "Configured.json");
    const AdManager& m = *AdManager::instance;
    EXPECT_EQ(m.IsAdsOn, 1);
    EXPECT_EQ(m.IsMenuAdOn, 1);
    // The watch-to-unlock lists are scene fields too, but every start empties them: only the
    // document fills them for a run.
    EXPECT_TRUE(m.WatchToUnlockPopList_LC.empty());
    EXPECT_TRUE(m.WatchToUnlockPopList_LF.empty());
    // Unlike the unlock lists, the gift amounts from the scene survive the start.
    EXPECT_THAT(m.GiftBoxCoinsList, testing::ElementsAre(50, 100, 150));
    EXPECT_THAT(m.MgImgLinkList, testing::ElementsAre("https://img.example/a.png"));
    EXPECT_THAT(m.MgLinkToList, testing::ElementsAre("market://details?id=a"));
    EXPECT_EQ(m.MenuAdImgLink, "https://img.example/menu.png");
    EXPECT_EQ(m.MenuAdLinkTo, "https://games.example/menu");
    EXPECT_EQ(m.ExitAdImgLink, "https://img.example/exit.png");
    EXPECT_EQ(m.ExitAdLinkTo, "https://games.example/exit");
}

}  // namespace
