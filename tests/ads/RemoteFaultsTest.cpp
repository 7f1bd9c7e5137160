/*
 * Breaks the downloads behind the remote configuration in many ways and checks that the game keeps
 * its earlier values and still loads its menu scene. The main group replaces one file at a time
 * with a fault while the local server delivers the others properly. Further tests cover hosts that
 * refuse or are unreachable, how long the menu scene waits, which promoted pictures are fetched,
 * which promotion element is chosen and what happens to running downloads when their reader is
 * destroyed. Settings, limits and served files are put in place before the boot, which starts the
 * downloads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "ads/AdManager.h"
#include "ads/config/Downloads.h"
#include "ads/config/XMLReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "support/RemoteWorld.h"

namespace {

using testing::ElementsAre;
using testing_support::LocalServer;
using testing_support::RemoteWorld;

std::string withBase(std::string xml, const RemoteWorld& w) {
    // Needs a world that already exists, because the address belongs to its running server.
    return std::regex_replace(xml, std::regex("\\{base\\}"), w.url(""));
}

// The values differ from the built-in ones on purpose: a delay of 45 against 90, and all
// interstitials on. A check can then tell whether the document was applied.
constexpr const char* kCommon = R"(<GameData>
  <PopUpLvls RateInLvls="10" ShareInLvls="5"/>
  <Addelay Addelay="45"/>
  <AdIn pages="1_1_1_1_1_1_1_1" BannerAdPages="1" AdsOn="1" MenuAdOn="1"/>
  <Debug IsOn="1"/>
  <moregames IsMgOn="1" mgImgLink1="{base}/mg/1.png" mgLinkto1="https://example.com/one"/>
</GameData>)";

// Uses the "common" element, so these tests do not depend on the app's id.
constexpr const char* kPromotion = R"(<games>
  <common mimg="{base}/menu.png" linkto="https://example.com/menu"
          Eimg="{base}/exit.png" Elinkto="https://example.com/exit"/>
</games>)";

// The eight signature bytes of a PNG followed by filler: it looks like a PNG from its head but
// cannot be decoded. The length is given explicitly, so exactly those eight bytes are taken.
std::string brokenPng() { return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'); }

// One fault of the network or a server, put in place of one of the downloads.
struct FaultCase {
    const char* name;
    const char* path;  // the download that goes wrong
    // Called with the path that was left unserved. A function that does nothing leaves it so, and
    // the server answers 404.
    std::function<void(LocalServer&, const std::string& path)> fault;
    const char* why;   // in the log line that reports it
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class RemoteFaults : public testing::TestWithParam<FaultCase> {};

// Whatever goes wrong, the earlier values stay, the game scene still loads, and a tile whose
// image failed has no image.
TEST_P(RemoteFaults, LeaveTheEarlierValuesAndTheGameRunning) {
    const FaultCase& c = GetParam();
    testing_support::LogCapture log;
    RemoteWorld w;
    // Cuts the time limit to 300 ms so that a stalled download fails quickly. It is set before the
    // boot so that the first requests already run under it.
    platform::http::Limits quick;
    quick.totalTimeoutMs = 300;
    w.world().engine().system<DownloadSystem>()->setLimits(quick);

    const std::map<std::string, std::string> files = {
        {"/ads2018/allcomman.xml", withBase(kCommon, w)},    {"/PromotionXmls/Casual.xml", withBase(kPromotion, w)},
        {"/menu.png", RemoteWorld::png(8, 8)},               {"/exit.png", RemoteWorld::png(6, 6)},
        {"/mg/1.png", RemoteWorld::png(4, 4)}};
    for (const auto& [path, body] : files) {
        // The faulty path is left out here, so that the fault alone decides what the server
        // answers for it.
        if (path == c.path) continue;
        w.server().serve(path, body, path.ends_with(".png") ? "image/png" : "text/xml");
    }
    c.fault(w.server(), c.path);
    w.boot();
    ASSERT_TRUE(w.settle());

    AdManager& m = w.manager();
    const std::string path = c.path;
    // Only a fault in the configuration document may leave the built-in values in place. In the
    // other cases that document arrives intact and its delay of 45 must be applied.
    if (path == "/ads2018/allcomman.xml") {
        EXPECT_EQ(m.AdDelay, 90);
        EXPECT_TRUE(m.RatingPopInLevels.empty());
        EXPECT_FALSE(m.Interstitial_Launch_Ad);
    } else {
        EXPECT_EQ(m.AdDelay, 45);
    }
    // A picture needs both its own file and the promotion document that names it. With "/exit.png"
    // broken, for example, the menu picture must be there and the exit picture must not; with
    // "/mg/1.png" broken, both are there.
    EXPECT_EQ(static_cast<bool>(m.MenuAdTexture), path != "/menu.png" && path != "/PromotionXmls/Casual.xml");
    EXPECT_EQ(static_cast<bool>(m.ExitAdTexture), path != "/exit.png" && path != "/PromotionXmls/Casual.xml");
    if (path == "/mg/1.png") {
        // The entry stays in the list as an empty pointer, so pictures and links keep matching by
        // position.
        ASSERT_EQ(m.MgImgList.size(), 1u);
        EXPECT_FALSE(m.MgImgList[0]);
    }
    const std::string why = c.why;
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [&](const std::string& l) { return l.find(why) != std::string::npos; }))
        << why;
    EXPECT_GT(w.framesUntilMenuLoads(400), 0);
}

// Three rows have an empty fault and rely on the 404 for an unserved path. The limits are tested
// one step beyond: a document of 1048577 bytes and a picture 4097 pixels wide. The redirect leads
// to a file address, which must be refused rather than followed.
INSTANTIATE_TEST_SUITE_P(
    Http, RemoteFaults,
    testing::Values(
        FaultCase{"DocumentNotFound", "/ads2018/allcomman.xml", [](LocalServer&, const std::string&) {}, "HTTP status 404"},
        FaultCase{"DocumentServerError", "/ads2018/allcomman.xml",
                  [](LocalServer& s, const std::string& p) { s.serve(p, "busy", "text/plain", 500); }, "HTTP status 500"},
        FaultCase{"DocumentStalls", "/ads2018/allcomman.xml",
                  [](LocalServer& s, const std::string& p) { s.stall(p); }, "timed out"},
        FaultCase{"DocumentOverTheCap", "/ads2018/allcomman.xml",
                  [](LocalServer& s, const std::string& p) { s.serve(p, std::string((1 << 20) + 1, ' '), "text/xml"); },
                  "larger than 1048576 bytes"},
        FaultCase{"DocumentRedirectedToAFile", "/ads2018/allcomman.xml",
                  [](LocalServer& s, const std::string& p) { s.redirect(p, "file:///etc/hostname"); },
                  "protocol other than http or https"},
        FaultCase{"DocumentOfTheWrongType", "/ads2018/allcomman.xml",
                  [](LocalServer& s, const std::string& p) { s.serve(p, "<html>Log in</html>", "text/html"); },
                  "content type 'text/html'"},
        FaultCase{"PromotionNotFound", "/PromotionXmls/Casual.xml", [](LocalServer&, const std::string&) {},
                  "promotion document not loaded"},
        FaultCase{"MenuImageUndecodable", "/menu.png",
                  [](LocalServer& s, const std::string& p) { s.serve(p, brokenPng(), "image/png"); },
                  "menuAd not loaded=the image from"},
        FaultCase{"MenuImageTooLarge", "/menu.png",
                  [](LocalServer& s, const std::string& p) { s.serve(p, RemoteWorld::png(4097, 1), "image/png"); },
                  "is 4097 x 1 pixels; at most 4096 x 4096"},
        FaultCase{"ExitImageNotAnImage", "/exit.png",
                  [](LocalServer& s, const std::string& p) { s.serve(p, "GIF89a....", "application/octet-stream"); },
                  "LoadExitAd not loaded=the image from"},
        FaultCase{"ExitImageStalls", "/exit.png", [](LocalServer& s, const std::string& p) { s.stall(p); },
                  "LoadExitAd not loaded=Operation timed out"},
        FaultCase{"PromotedGameImageMissing", "/mg/1.png", [](LocalServer&, const std::string&) {},
                  "not loaded: HTTP status 404"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(RemoteConfigNetwork, ARefusedConnectionLeavesTheBuiltInValues) {
    testing_support::LogCapture log;
    RemoteWorld w;
    // Nothing listens on this port, so the connection is refused at once and the test does not
    // have to wait for a timeout. Both documents are pointed at it.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(LocalServer::closedPort());
    w.world().settings().set("config_host", nowhere);
    w.world().settings().set("promotion_endpoint", nowhere);
    w.boot();
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.manager().AdDelay, 90);
    EXPECT_FALSE(w.manager().MenuAdTexture);
    // The port changes from run to run, so the line is matched by its start up to the port and by
    // the kind of error, not as a whole.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.starts_with("configuration document not loaded from http://127.0.0.1:") &&
               l.find("network error") != std::string::npos;
    }));
}

TEST(RemoteConfigNetwork, HostsEndingInASlashStillReachTheDocuments) {
    RemoteWorld w;
    // One trailing slash here and two on the next host. Both must be trimmed before the path is
    // joined on, or the address would contain a doubled slash.
    w.world().settings().set("config_host", w.url("/"));
    w.world().settings().set("promotion_endpoint", w.url("//"));
    w.serveCommon(withBase(kCommon, w));
    w.servePromotion(withBase(kPromotion, w));
    w.boot();
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.manager().AllCommonUrl, w.url("/ads2018/allcomman.xml"));
    EXPECT_EQ(w.manager().AdDelay, 45);
    EXPECT_EQ(w.manager().MenuAdLinkTo, "https://example.com/menu");
}

TEST(RemoteConfigNetwork, NoNetworkFetchesNothingAndTheGameSceneLoadsAfterThreeSeconds) {
    testing_support::LogCapture log;
    RemoteWorld w;
    w.world().settings().set("reachability", "none");
    // Served all the same, so that zero hits below prove that no request was made, not merely that
    // one failed.
    w.serveCommon(withBase(kCommon, w));
    w.boot();
    const int frames = w.framesUntilMenuLoads(400);
    // Three seconds at 60 frames per second are 180 frames, with three frames of tolerance either
    // way.
    EXPECT_NEAR(frames, 180, 3);
    EXPECT_EQ(w.server().hits("/ads2018/allcomman.xml"), 0);
    EXPECT_TRUE(log.contains("Network Issue while Loading ALL XML"));
    EXPECT_TRUE(log.contains("Network Issue while Loading ALL XML 2"));
    EXPECT_EQ(w.manager().AdDelay, 90);
}

// The menu ad or all ads off: the game scene need not wait the 3 s for a menu ad.
struct EarlyLoadCase {
    const char* name;
    // Raw attribute text, inserted as it stands into the AdIn element of the document.
    const char* switches;  // AdsOn and MenuAdOn
    bool early;
    friend void PrintTo(const EarlyLoadCase& c, std::ostream* os) { *os << c.name; }
};

class RemoteEarlyLoad : public testing::TestWithParam<EarlyLoadCase> {};

TEST_P(RemoteEarlyLoad, TheGameSceneLoadsAsSoonAsTheDocumentSwitchesTheMenuAdOff) {
    testing_support::LogCapture log;
    RemoteWorld w;
    w.serveCommon(std::string(R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="45"/>
        <AdIn pages="0" BannerAdPages="0" )") + GetParam().switches + "/><Debug IsOn=\"1\"/></GameData>");
    w.boot();
    const int frames = w.framesUntilMenuLoads(400);
    if (GetParam().early) {
        // The bound of 150 lies clearly below the 177 frames at which the full wait may end at the
        // earliest, so the two outcomes cannot be confused.
        EXPECT_LT(frames, 150);
        EXPECT_TRUE(log.contains("xml load handler call menuscene medu ad disabled case"));
    } else {
        EXPECT_NEAR(frames, 180, 3);
    }
    // Once per run, however many waits were running.
    ASSERT_TRUE(w.settle());
    // Waits for the game scene itself, identified by build index 1, for at most 300 frames.
    for (int i = 0; i < 300 && w.world().engine().scenes().activeScene()->buildIndex() != 1; ++i) w.world().frames(1);
    // Another 200 frames outlast the full wait of 180, so a second wait still running would end in
    // this time and show up as a second launch action in the count.
    w.world().frames(200);
    EXPECT_EQ(log.count("------- RunActions ActionType=Launch_Ad Currentlevelnumber1"), 1u);
}

// The last row shows that a switch set to 2 does not count as off: the menu scene waits the full
// three seconds, just as with both switches on.
INSTANTIATE_TEST_SUITE_P(Switches, RemoteEarlyLoad,
                         testing::Values(EarlyLoadCase{"BothOn", R"(AdsOn="1" MenuAdOn="1")", false},
                                         EarlyLoadCase{"MenuAdOff", R"(AdsOn="1" MenuAdOn="0")", true},
                                         EarlyLoadCase{"AdsOff", R"(AdsOn="0" MenuAdOn="1")", true},
                                         EarlyLoadCase{"MenuAdNotExactlyOne", R"(AdsOn="1" MenuAdOn="2")", false}),
                         [](const testing::TestParamInfo<EarlyLoadCase>& param) { return std::string(param.param.name); });

TEST(RemotePromotedGames, TheSameImageTwiceIsFetchedOnceAndImagesWithoutALinkNever) {
    RemoteWorld w;
    for (const char* p : {"/a.png", "/b.png"}) w.server().serve(p, RemoteWorld::png(2, 2), "image/png");
    w.serveCommon(withBase(R"(<GameData><PopUpLvls RateInLvls="1" ShareInLvls="2"/><Addelay Addelay="45"/>
        <AdIn pages="0" BannerAdPages="0" AdsOn="1" MenuAdOn="1"/><Debug IsOn="1"/>
        <moregames IsMgOn="1" mgImgLink1="{base}/a.png" mgImgLink2="{base}/a.png" mgImgLink3="{base}/b.png"
                   mgLinkto1="https://x/1" mgLinkto2="https://x/2"/></GameData>)", w));
    w.boot();
    ASSERT_TRUE(w.settle());
    const AdManager& m = w.manager();
    // Three pictures but two links: the list still gets three entries, and the third stays empty
    // because it has no link to open.
    ASSERT_EQ(m.MgImgList.size(), 3u);
    EXPECT_TRUE(m.MgImgList[0]);
    // Compares the pointers, not the pixels: both entries must share one texture, in line with the
    // single request counted below.
    EXPECT_EQ(m.MgImgList[1], m.MgImgList[0]);
    EXPECT_FALSE(m.MgImgList[2]);
    EXPECT_EQ(w.server().hits("/a.png"), 1);
    EXPECT_EQ(w.server().hits("/b.png"), 0);
}

// Which element of the promotion document is used, and what a missing attribute stops.
struct PromotionCase {
    const char* name;
    const char* xml;
    // Empty when no element was chosen or the chosen one has no link.
    const char* menuLink;  // MenuAdLinkTo afterwards
    bool menuImage, exitImage;
    friend void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name; }
};

class RemotePromotion : public testing::TestWithParam<PromotionCase> {};

TEST_P(RemotePromotion, ChoosesTheAppsElementAndFetchesWhatItNames) {
    const PromotionCase& c = GetParam();
    RemoteWorld w;
    w.server().serve("/menu.png", RemoteWorld::png(8, 8), "image/png");
    w.server().serve("/exit.png", RemoteWorld::png(6, 6), "image/png");
    // Must equal the element name used in the first row of the table, and is set before the boot
    // so that the reader finds it.
    w.world().settings().set("app_id", "com.example.pins");
    // The configuration document is not served in this test, so the promotion has to come through
    // without it.
    w.servePromotion(withBase(c.xml, w));
    w.boot();
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.manager().MenuAdLinkTo, c.menuLink);
    // The picture is compared separately from the link, because a link can be stored even though
    // no picture is fetched.
    EXPECT_EQ(static_cast<bool>(w.manager().MenuAdTexture), c.menuImage);
    EXPECT_EQ(static_cast<bool>(w.manager().ExitAdTexture), c.exitImage);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RemotePromotion,
    testing::Values(
        PromotionCase{"AppElementBeforeCommon",
                      R"(<games><common mimg="{base}/exit.png" linkto="https://c"/>
                         <com.example.pins mimg="{base}/menu.png" linkto="https://app" Eimg="{base}/exit.png" Elinkto="https://e"/></games>)",
                      "https://app", true, true},
        PromotionCase{"CommonWhenTheAppHasNone",
                      R"(<games><com.other mimg="{base}/menu.png" linkto="https://other"/>
                         <common mimg="{base}/menu.png" linkto="https://c"/></games>)",
                      "https://c", true, false},
        PromotionCase{"NoExitImage", R"(<games><common mimg="{base}/menu.png" linkto="https://c"/></games>)", "https://c",
                      true, false},
        PromotionCase{"NoLinkStopsBeforeAnyImage", R"(<games><common mimg="{base}/menu.png" Eimg="{base}/exit.png"/></games>)",
                      "", false, false},
        PromotionCase{"ExitImageWithoutLinkStopsBeforeAnyImage",
                      R"(<games><common mimg="{base}/menu.png" linkto="https://c" Eimg="{base}/exit.png"/></games>)",
                      "https://c", false, false},
        PromotionCase{"NeitherElement", R"(<games><com.other mimg="{base}/menu.png" linkto="https://o"/></games>)", "",
                      false, false}),
    [](const testing::TestParamInfo<PromotionCase>& param) { return std::string(param.param.name); });

TEST(RemoteDownloads, AReaderThatGoesCancelsItsDownloads) {
    RemoteWorld w;
    // Neither document is ever answered, which keeps both downloads running until something
    // cancels them.
    w.server().stall("/ads2018/allcomman.xml");
    w.server().stall("/PromotionXmls/Casual.xml");
    w.boot();
    w.world().frames(3);
    DownloadSystem& downloads = *w.world().engine().system<DownloadSystem>();
    // Confirms that there is something to cancel; without it, the zero at the end would prove
    // nothing.
    EXPECT_EQ(downloads.client().inFlight(), 2u);
    XMLReader* reader = w.manager().gameObject().getComponent<XMLReader>();
    ASSERT_NE(reader, nullptr);
    // Destroys the component alone. The manager and the download system live on, so both can still
    // be queried afterwards.
    w.world().engine().destroy(*reader);
    // Gives the engine two frames to carry out the destruction and the cancelling that goes with
    // it.
    w.world().frames(2);
    EXPECT_EQ(downloads.client().inFlight(), 0u);
    EXPECT_EQ(w.manager().AdDelay, 90);
}

}  // namespace
