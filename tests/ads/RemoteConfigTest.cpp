/*
 * Serves a settings document and a promotion document from a local server to a starting game, and
 * checks what reaches AdManager's fields and the log. Documents and images are put on the server
 * first, then the world is booted and settled, and only then are the fields compared. One document
 * is complete, some stop the reading part of the way and keep what came before, and some are
 * refused whole, leaving the built-in values. Elements are applied in sequence, so the place of a
 * bad value decides which settings survive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "ads/AdManager.h"
#include "ads/config/Downloads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "support/RemoteWorld.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::RemoteWorld;

// Puts the server's address where a document says {base}.
std::string withBase(std::string xml, const RemoteWorld& w) {
    // The braces are escaped because a bare one starts a repeat count in a regular expression.
    // url("") gives the server's root, so the path after {base} begins with its own slash.
    return std::regex_replace(xml, std::regex("\\{base\\}"), w.url(""));
}

// Also carries loose forms that the reader accepts: spaces round the number in ShareInLvls and a
// plus sign in Addelay. Image 2 is left out, so image 3 is paired with link 2: pairing goes by
// order and not by number.
constexpr const char* kFullCommon = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="10_20" ShareInLvls=" 5 " GiftInLvls="3_7" GiftCoins="500"/>
  <WatchToUnlockPop LCCount="4" LFCount="6_8"/>
  <Addelay Addelay="+45"/>
  <AdIn pages="0_1_0_0_1_1_1_0" BannerAdPages="0_0_0_1_1_1_0_0_0_0" AdsOn="1" MenuAdOn="1"/>
  <Debug IsOn="1"/>
  <moregames IsMgOn="1" mgImgLink1="{base}/mg/1.png" mgImgLink3="{base}/mg/3.png"
             mgLinkto1="https://example.com/one" mgLinkto2="market://details?id=two"/>
</GameData>)";

// Both elements name a menu picture, 3 pixels wide in "common" and 8 in the app's own, so the
// width of the loaded texture tells which element was used.
constexpr const char* kPromotion = R"(<games>
  <common mimg="{base}/menu-common.png" linkto="https://example.com/common"/>
  <com.pinflow.game mimg="{base}/menu.png" linkto="https://example.com/menu"
                    Eimg="{base}/exit.png" Elinkto="https://example.com/exit"/>
</games>)";

class RemoteConfig : public testing::Test {
protected:
    // The five widths all differ (4, 2, 8, 3 and 6), so a width alone identifies the picture that
    // landed in a field.
    void SetUp() override {
        w.server().serve("/mg/1.png", RemoteWorld::png(4, 2), "image/png");
        w.server().serve("/mg/3.png", RemoteWorld::png(2, 2), "image/png");
        w.server().serve("/menu.png", RemoteWorld::png(8, 8), "image/png");
        w.server().serve("/menu-common.png", RemoteWorld::png(3, 3), "image/png");
        w.server().serve("/exit.png", RemoteWorld::png(6, 6), "image/png");
    }
    AdManager& m() { return w.manager(); }
    // Both documents have to be on the server before boot(), since start-up is what asks for them.
    // Their values are in place only once settle() has returned true.
    void run(const std::string& common, const std::string& promotion = kPromotion) {
        w.serveCommon(withBase(common, w));
        w.servePromotion(withBase(promotion, w));
        w.boot();
        ASSERT_TRUE(w.settle());
    }

    // Declared before the world, so the capture is running when the world is built and still there
    // when it is torn down.
    testing_support::LogCapture log;
    RemoteWorld w;
};

TEST_F(RemoteConfig, AFullDocumentSetsEveryValueInOrder) {
    // Does by hand what run() does, because a value has to be planted between boot() and settle().
    w.serveCommon(withBase(kFullCommon, w));
    w.servePromotion(withBase(kPromotion, w));
    w.boot();
    m().RatingPopInLevels = {1, 2};  // scene values are replaced, not added to
    ASSERT_TRUE(w.settle());

    EXPECT_THAT(m().RatingPopInLevels, ElementsAre(10, 20));
    EXPECT_THAT(m().SharingPopInLevels, ElementsAre(5));
    EXPECT_THAT(m().GiftPopInLevels, ElementsAre(3, 7));
    ASSERT_EQ(m().GiftBoxCoinsList.size(), 20u);
    // Each of the twenty amounts lies 100 to 900 above the document's 500 and is a whole hundred,
    // which leaves nine possible values, from 600 to 1400.
    for (int amount : m().GiftBoxCoinsList) {
        EXPECT_GE(amount, 600);
        EXPECT_LE(amount, 1400);
        EXPECT_EQ(amount % 100, 0);
    }
    EXPECT_THAT(m().WatchToUnlockPopList_LC, ElementsAre(4));
    EXPECT_THAT(m().WatchToUnlockPopList_LF, ElementsAre(6, 8));
    EXPECT_EQ(m().AdDelay, 45);
    // The last showing is placed one full delay before time zero: at time 0, 0 - (-45) = 45 s
    // already lie behind it.
    EXPECT_FLOAT_EQ(m().LastAdShownTime, -45.0f);
    // Interstitials on the menu's play, a win, a fail and home; none at launch or on pause.
    EXPECT_FALSE(m().Interstitial_Launch_Ad);
    // A value's position in pages picks its flag: the second value switches the menu's play, and
    // the run of three ones further on switches win, fail and home.
    EXPECT_TRUE(m().Interstitial_Menu_Play);
    EXPECT_FALSE(m().Interstitial_LvlSelection_Play);
    EXPECT_TRUE(m().Interstitial_Lvl_Win);
    EXPECT_TRUE(m().Interstitial_Lvl_Fail);
    EXPECT_TRUE(m().Interstitial_Pause_Home);
    EXPECT_FALSE(m().Interstitial_Pause_Click);
    EXPECT_TRUE(m().BannerAd_InGame && m().BannerAd_LCPage && m().BannerAd_LFPage);
    EXPECT_FALSE(m().BannerAd_Menu || m().BannerAd_Settings || m().BannerAd_Loading);
    EXPECT_EQ(m().IsAdsOn, 1);
    EXPECT_EQ(m().IsMenuAdOn, 1);
    EXPECT_EQ(m().RotationVideoAdCheckCount, 1);
    // Images 1 and 3, paired with links 1 and 2; both images fetched.
    EXPECT_THAT(m().MgImgLinkList, ElementsAre(w.url("/mg/1.png"), w.url("/mg/3.png")));
    EXPECT_THAT(m().MgLinkToList, ElementsAre("https://example.com/one", "market://details?id=two"));
    ASSERT_EQ(m().MgImgList.size(), 2u);
    // Stops the test before the width checks would dereference a picture that did not arrive.
    ASSERT_TRUE(m().MgImgList[0] && m().MgImgList[1]);
    EXPECT_EQ(m().MgImgList[0]->width(), 4);
    EXPECT_EQ(m().MgImgList[1]->width(), 2);
    // The promotion document's element for this app, not "common".
    EXPECT_EQ(m().MenuAdLinkTo, "https://example.com/menu");
    EXPECT_EQ(m().ExitAdLinkTo, "https://example.com/exit");
    ASSERT_TRUE(m().MenuAdTexture && m().ExitAdTexture);
    EXPECT_EQ(m().MenuAdTexture->width(), 8);
    EXPECT_EQ(m().ExitAdTexture->width(), 6);

    EXPECT_TRUE(log.contains("GiftCoins=500"));
    EXPECT_TRUE(log.contains("befireset BannerAdsInpages=0_0_0_1_1_1_0_0_0_0"));
    EXPECT_TRUE(log.contains("--- xmlreader MGImglist setting null"));
    EXPECT_FALSE(log.contains("xml load handler call menuscene medu ad disabled case"));
}

// A document that goes wrong part of the way: what came before stays, nothing after is read.
struct StopCase {
    const char* name;
    const char* common;
    // Called once the world has settled, to compare the manager's fields with what the row
    // expects.
    std::function<void(AdManager&)> check;
    // An empty text means that no such line may appear at all.
    const char* why;  // part of the one line that says why the reading stopped
    // GoogleTest finds this through argument-dependent lookup and prints the row's name instead of
    // the struct's raw bytes.
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

// Each row gets its own fixture, and with it a new server, world and log.
class RemoteConfigStops : public RemoteConfig, public testing::WithParamInterface<StopCase> {};


// The gift amounts are drawn from the run's seeded source: two runs of one seed read the same
// document into the same amounts.
TEST(RemoteConfigSeedTest, TheSameSeedDrawsTheSameGiftAmounts) {
    // Each call builds and tears down a whole world, so the second run starts its draws afresh
    // instead of going on from the first.
    const auto amounts = [] {
        RemoteWorld w;
        w.serveCommon(withBase(kFullCommon, w));
        w.servePromotion(withBase(kPromotion, w));
        w.boot();
        // An ASSERT would not compile here: it returns without a value, and this lambda returns a
        // list.
        EXPECT_TRUE(w.settle());
        return w.manager().GiftBoxCoinsList;
    };
    const std::vector<int> first = amounts();
    ASSERT_EQ(first.size(), 20u);
    // Guards the comparison below: a source that gave one number over and over would make two runs
    // agree without showing anything about the seed.
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 20) << "twenty equal draws";
    EXPECT_EQ(amounts(), first);
}
TEST_P(RemoteConfigStops, WhatWasReadBeforeStaysAndOneLineSaysWhy) {
    run(GetParam().common);
    GetParam().check(m());
    size_t stops = 0;
    // The comparison counts as 0 or 1, so the sum is the number of lines that report a stop.
    for (const auto& line : log.lines()) stops += line.find("the rest of the document is not read") != std::string::npos;
    // Tests the first character, which is the terminating zero when the text is empty.
    if (*GetParam().why) {
        EXPECT_EQ(stops, 1u);
        const std::string why = GetParam().why;
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(why) != std::string::npos; }))
            << why;
    } else {
        EXPECT_EQ(stops, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RemoteConfigStops,
    testing::Values(
        StopCase{"GiftLevelsWithoutAmount",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2" GiftInLvls="3"/><Addelay Addelay="5"/></GameData>)",
                 [](AdManager& m) {
                     // GiftInLvls is taken before GiftCoins is looked for, so the levels stay
                     // although the amount is missing. Addelay="5" comes after the stop, and the
                     // delay keeps its built-in 90.
                     EXPECT_THAT(m.GiftPopInLevels, ElementsAre(3));
                     EXPECT_TRUE(m.GiftBoxCoinsList.empty());
                     EXPECT_EQ(m.AdDelay, 90);
                 },
                 "\"GiftCoins\" of \"PopUpLvls\" is missing"},
        StopCase{"GiftAmountsBeyond32Bits",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2" GiftInLvls="3" GiftCoins="2147483000"/></GameData>)",
                 [](AdManager& m) {
                     // 2147483000 itself fits in 32 bits, but amounts are drawn up to 900 above
                     // it, and 2147483000 + 900 = 2147483900 passes the largest int, 2147483647.
                     // It is refused before a single amount is drawn.
                     EXPECT_THAT(m.GiftPopInLevels, ElementsAre(3));
                     EXPECT_TRUE(m.GiftBoxCoinsList.empty());
                 },
                 "\"GiftCoins\" is too large"},
        StopCase{"LogSwitchedOff",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/><Debug IsOn="0"/></GameData>)",
                 [](AdManager& m) {
                     // IsOn="0" does more than set the manager's field: it turns the platform's
                     // own log off.
                     EXPECT_EQ(m.IsDebugOn, 0);
                     EXPECT_FALSE(platform::log::enabled());
                 },
                 ""},
        StopCase{"IntegerBeyond32Bits",
                 R"(<GameData><PopUpLvls RateInLvls="10" ShareInLvls="2"/><Addelay Addelay="2147483648"/></GameData>)",
                 [](AdManager& m) {
                     // 2147483648 is one more than the largest int. The levels read earlier stay,
                     // while the delay and the time derived from it both keep their built-in
                     // values, 90 and -90.
                     EXPECT_THAT(m.RatingPopInLevels, ElementsAre(10));
                     EXPECT_EQ(m.AdDelay, 90);
                     EXPECT_FLOAT_EQ(m.LastAdShownTime, -90.0f);
                 },
                 "not a 32-bit whole number: '2147483648'"},
        StopCase{"SmallestInteger",
                 R"(<GameData><PopUpLvls RateInLvls="-2147483648" ShareInLvls="2"/><Addelay Addelay="x"/></GameData>)",
                 [](AdManager& m) { EXPECT_THAT(m.RatingPopInLevels, ElementsAre(INT32_MIN)); },
                 "\"Addelay\" is not a 32-bit whole number"},
        StopCase{"DoubledUnderscore",
                 R"(<GameData><PopUpLvls RateInLvls="4" ShareInLvls="5__6"/></GameData>)",
                 [](AdManager& m) {
                     // The doubled underscore leaves an empty item between 5 and 6. The whole list
                     // is then refused, so not even the 5 is kept.
                     EXPECT_THAT(m.RatingPopInLevels, ElementsAre(4));
                     EXPECT_TRUE(m.SharingPopInLevels.empty());
                 },
                 "\"ShareInLvls\" is not a list of whole numbers joined by '_': '5__6'"},
        StopCase{"MoreInterstitialsThanTheTable",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1_1_1_1_1_1_1_1_1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/></GameData>)",
                 [](AdManager& m) {
                     EXPECT_EQ(m.AdDelay, 30);
                     // Nine values for eight entries: none is written, not even the first eight,
                     // and the table keeps its built-in content.
                     EXPECT_THAT(m.AdInPages, ElementsAre(0, 0, 0, 0, 1, 1, 1, 0));
                     // The built-in table already holds ones, yet the win flag is false: flags are
                     // set from the table in a later step, which a refused list never reaches.
                     EXPECT_FALSE(m.Interstitial_Launch_Ad || m.Interstitial_Lvl_Win);
                     EXPECT_FALSE(m.BannerAd_Menu);
                 },
                 "lists 9 values, more than the 8 entries"},
        StopCase{"MoreBannersThanTheTable",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1_1" BannerAdPages="1_1_1_1_1_1_1_1_1_1_1" AdsOn="0" MenuAdOn="1"/></GameData>)",
                 [](AdManager& m) {
                     // Fewer values than the table change only their own entries.
                     EXPECT_THAT(m.AdInPages, ElementsAre(1, 1, 0, 0, 1, 1, 1, 0));
                     // Launch and the menu's play come from the document's two values; the win
                     // comes from the built-in ones that the short list left in place. The
                     // interstitial flags are set before the banner list can stop the reading.
                     EXPECT_TRUE(m.Interstitial_Launch_Ad && m.Interstitial_Menu_Play && m.Interstitial_Lvl_Win);
                     EXPECT_FALSE(m.BannerAd_Menu);
                     // AdsOn stands after BannerAdPages in the element, yet its 0 is applied, so
                     // it is read before the banner list is refused.
                     EXPECT_EQ(m.IsAdsOn, 0);
                 },
                 "lists 11 values, more than the 10 entries"},
        StopCase{"NoDebugElement",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/>
                    <moregames IsMgOn="1" mgImgLink1="{base}/mg/1.png" mgLinkto1="https://x"/></GameData>)",
                 [](AdManager& m) {
                     // The first banner value belongs to the menu, and AdIn is finished before
                     // Debug is missed. The moregames element is complete, but it comes after the
                     // stop, so its image is not listed.
                     EXPECT_TRUE(m.BannerAd_Menu);
                     EXPECT_TRUE(m.MgImgLinkList.empty());
                 },
                 "element \"Debug\" is missing"},
        StopCase{"PromotedGamesOnWithoutImages",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/><Debug IsOn="1"/>
                    <moregames IsMgOn="1" mgLinkto1="https://x"/></GameData>)",
                 [](AdManager& m) {
                     // The link is dropped as well, so no list holds an entry that the others
                     // lack.
                     EXPECT_TRUE(m.MgImgLinkList.empty() && m.MgLinkToList.empty() && m.MgImgList.empty());
                 },
                 "names no image"},
        StopCase{"PromotedGamesOff",
                 R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="30"/>
                    <AdIn pages="1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/><Debug IsOn="1"/>
                    <moregames IsMgOn="2" mgImgLink1="{base}/mg/1.png" mgLinkto1="https://x"/></GameData>)",
                 [](AdManager& m) { EXPECT_TRUE(m.MgImgLinkList.empty() && m.MgImgList.empty()); }, ""}),
    [](const testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// Documents that are not what they should be at all: contained, logged, the game goes on.
struct BadDocumentCase {
    const char* name;
    // Owns its text, unlike StopCase, because some of these documents are built at run time.
    std::string common;
    const char* why;
    friend void PrintTo(const BadDocumentCase& c, std::ostream* os) { *os << c.name; }
};

// The elements go 100002 deep: GameData, x and 100000 of a, against a limit of 32. Valid levels
// come first, so a reader that applied values before it met the nesting would leave a 7 in
// RatingPopInLevels and fail the test.
std::string deeplyNested() {
    std::string xml = "<GameData><PopUpLvls RateInLvls=\"7\" ShareInLvls=\"7\"/><x>";
    for (int i = 0; i < 100000; ++i) xml += "<a>";
    for (int i = 0; i < 100000; ++i) xml += "</a>";
    return xml + "</x></GameData>";
}

class RemoteConfigBadDocuments : public RemoteConfig, public testing::WithParamInterface<BadDocumentCase> {};

TEST_P(RemoteConfigBadDocuments, LeaveTheBuiltInValuesAndTheStartUpGoesOn) {
    // Served as it stands, without withBase, since these documents name no images.
    w.serveCommon(GetParam().common);
    w.servePromotion(withBase(kPromotion, w));
    w.boot();
    ASSERT_TRUE(w.settle());
    // An empty list, a delay of 90 and a cleared win flag are the built-in state, so together they
    // show that nothing from the document was applied.
    EXPECT_TRUE(m().RatingPopInLevels.empty());
    EXPECT_EQ(m().AdDelay, 90);
    EXPECT_FALSE(m().Interstitial_Lvl_Win);
    const std::string why = GetParam().why;
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [&](const std::string& l) { return l.find(why) != std::string::npos; }))
        << why;
    // The promotion document came through all the same.
    EXPECT_TRUE(m().MenuAdTexture);
    // A positive result means the menu was reached within the 400 frames allowed, so a refused
    // document does not hold up the start.
    EXPECT_GT(w.framesUntilMenuLoads(400), 0);
}

// The entity row is refused for declaring a document type at all, whatever the entity would expand
// to. The oversized row holds 1048576 spaces plus 21 characters of tags, 1048597 bytes in all,
// just over the cap.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteConfigBadDocuments,
    testing::Values(
        BadDocumentCase{"NotXml", "this is not a document", "exception ex=No document element found"},
        BadDocumentCase{"Empty", "", "exception ex=No document element found"},
        // The parser keeps a value cut short ("0_1" of "0_1_0_0_1_1_1_0"): none of it is applied.
        BadDocumentCase{"Truncated",
                        R"(<GameData><PopUpLvls RateInLvls="10" ShareInLvls="5"/><Addelay Addelay="45"/><AdIn pages="0_1)",
                        "exception ex="},
        BadDocumentCase{"WrongRoot", R"(<games><PopUpLvls RateInLvls="1" ShareInLvls="2"/></games>)",
                        "its root element is \"games\", not \"GameData\""},
        BadDocumentCase{"DeclaresEntities",
                        R"(<?xml version="1.0"?><!DOCTYPE GameData [<!ENTITY lol "1_1_1_1">]>
                           <GameData><PopUpLvls RateInLvls="&lol;" ShareInLvls="2"/></GameData>)",
                        "declares a document type"},
        BadDocumentCase{"NestsDeeply", deeplyNested(), "nest deeper than 32 levels"},
        BadDocumentCase{"LargerThanTheCap",
                        "<GameData>" + std::string(size_t{1} << 20, ' ') + "</GameData>",
                        "larger than 1048576 bytes"}),
    [](const testing::TestParamInfo<BadDocumentCase>& param) { return std::string(param.param.name); });

}  // namespace
