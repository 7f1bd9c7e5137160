/*
 * Passes XML text through parseConfigDocument and readCommonConfig and checks the reading that
 * comes back: the new configuration, whether the document was read to its end, and which follow-up
 * work is asked for. One test reads a whole document over a configuration that already holds
 * values. The other uses documents that stop early and checks how far the reading got.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ads/config/ConfigDocument.h"
#include "ads/config/ConfigReaders.h"
#include "engine/core/Random.h"
#include "support/TestWorld.h"

// The common document read into a configuration value, with no manager and no world.

namespace {

using testing::ElementsAre;

// Takes the starting configuration by value, so a caller can use its own copy again. The counter
// goes up each time the reader asks to open the menu scene at once; without one, the request is
// ignored.
CommonConfigReading read(const std::string& xml, CommonConfig start = {}, int* menuSceneNow = nullptr) {
    pugi::xml_document document;
    const ParsedDocument parsed = parseConfigDocument(xml, document);
    // An ASSERT would not compile here, because it returns without a value from a function that
    // has to return one.
    EXPECT_TRUE(parsed.usable && parsed.parseError.empty()) << xml;
    CommonConfigActions actions;
    actions.openMenuSceneNow = [menuSceneNow] {
        if (menuSceneNow) ++*menuSceneNow;
    };
    // A new generator with a fixed seed for each call makes the drawn amounts repeatable.
    engine::Random random(7);
    return readCommonConfig(document.document_element(), std::move(start), actions, random);
}

// Underscores separate list entries, so "10_20" is read as 10 and 20. In the page lists the
// position selects the switch: entries one and five turn on the launch and level win ads, and the
// fourth banner entry turns on the one in a level.
constexpr const char* kDocument = R"(<GameData>
  <PopUpLvls RateInLvls="10_20" ShareInLvls="5" GiftInLvls="3" GiftCoins="500"/>
  <WatchToUnlockPop LCCount="4" LFCount="6_8"/>
  <Addelay Addelay="45"/>
  <AdIn pages="1_0_0_0_1_0_0_0" BannerAdPages="0_0_0_1" AdsOn="1" MenuAdOn="0"/>
  <Debug IsOn="1"/>
  <moregames IsMgOn="1" mgImgLink1="http://example.com/1.png" mgLinkto1="https://example.com/one"/>
</GameData>)";

TEST(CommonConfigReadingTest, AWholeDocumentBecomesTheNextConfigurationOverTheCurrentOne) {
    CommonConfig start;
    start.RatingPopInLevels = {1};  // replaced
    start.GiftPopInLevels = {2};    // added to
    int menuSceneNow = 0;
    const CommonConfigReading r = read(kDocument, start, &menuSceneNow);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.restartAdRotation);
    EXPECT_TRUE(r.startImageChain);
    EXPECT_EQ(menuSceneNow, 1) << "the menu ad is off: the menu need not wait for it";
    const CommonConfig& c = r.config;
    EXPECT_THAT(c.RatingPopInLevels, ElementsAre(10, 20));
    EXPECT_THAT(c.GiftPopInLevels, ElementsAre(2, 3));
    EXPECT_EQ(c.GiftBoxCoinsList.size(), 20u);
    EXPECT_THAT(c.WatchToUnlockPopList_LF, ElementsAre(6, 8));
    EXPECT_EQ(c.AdDelay, 45);
    // The last ad is set one full delay back, at 0 - 45, so an interstitial is already due at time
    // 0.
    EXPECT_FLOAT_EQ(c.LastAdShownTime, -45.0f);
    EXPECT_TRUE(c.Interstitial_Launch_Ad);
    EXPECT_TRUE(c.Interstitial_Lvl_Win);
    EXPECT_FALSE(c.Interstitial_Menu_Play);
    EXPECT_TRUE(c.BannerAd_InGame);
    EXPECT_FALSE(c.BannerAd_Menu);
    EXPECT_EQ(c.IsMenuAdOn, 0);
    EXPECT_THAT(c.MgImgLinkList, ElementsAre("http://example.com/1.png"));
    EXPECT_EQ(c.MgImgList.size(), 1u);
    // The same seed draws the same gift amounts.
    EXPECT_EQ(read(kDocument, start).config.GiftBoxCoinsList, c.GiftBoxCoinsList);
}

TEST(CommonConfigReadingTest, AStopKeepsWhatWasReadBeforeIt) {
    testing_support::LogCapture log;
    struct Case {
        const char* what;
        const char* xml;
        bool restartAdRotation;
        int adDelay;  // 90 is the built-in value
    };
    // In the first row the delay of 45 is present but never reached, because the reading stops at
    // the missing pop-up levels. In the last row it was read before the stop and is kept. The
    // rotation restarts in both rows that got past the pop-up levels.
    const Case cases[] = {
        {"no pop-up levels", "<GameData><Addelay Addelay=\"45\"/></GameData>", false, 90},
        {"a bad delay", R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="x"/></GameData>)",
         true, 90},
        {"no ad table", R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="45"/></GameData>)",
         true, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommonConfigReading r = read(c.xml);
        EXPECT_FALSE(r.complete);
        EXPECT_FALSE(r.startImageChain);
        EXPECT_EQ(r.restartAdRotation, c.restartAdRotation);
        EXPECT_EQ(r.config.AdDelay, c.adDelay);
    }
    EXPECT_TRUE(log.contains("configuration document: element \"PopUpLvls\" is missing; the rest of the document is "
                             "not read"));
}

}  // namespace
