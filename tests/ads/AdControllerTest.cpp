/*
 * Drives the ad bridge against a scripted network and compares the exact list of SDK calls it
 * makes. Each test boots a small scene, usually clears the calls made during start-up, then acts
 * through the bridge, the manager or emitted network events. Expected lists are ordered and
 * complete, so an extra query breaks a test just as a missing load does. The step tables run
 * within one booted world, which means that state left by one row carries into the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/AdsWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using ads_testing::AdsWorld;
using ads_testing::Kind;
using testing::ElementsAre;

// GoogleTest builds a new fixture object for each test, so each starts with its own world, log
// capture and call list. Deriving from AdsWorld also lets a step function receive the fixture as
// an AdsWorld reference.
class AdControllerTest : public testing::Test, public AdsWorld {};

// The key has to be in the settings before boot(), because the network is initialised during the
// first frame.
TEST_F(AdControllerTest, StartsTheNetworkWithTheKeyFromTheSettingsWithoutLoggingItThenPreloads) {
    world->settings().set("mediation_app_key", "k3y-from-settings");
    boot();
    EXPECT_THAT(sdk().calls(), ElementsAre("shouldTrackNetworkState(true)", "validateIntegration", "init",
                                           "isInterstitialReady", "loadInterstitial", "loadBanner(bottom)"));
    EXPECT_EQ(sdk().appKey(), "k3y-from-settings");
    // Searches for a fragment of the key instead of the whole, so a shortened or partly masked key
    // in the log would fail too.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("k3y"), std::string::npos) << line;
    EXPECT_EQ(bridge().RequestInterstitialLoopCheckCount, 1);
    // The flag is false because the start-up banner load is still out; the banner table below
    // shows it turning true when that load fails.
    EXPECT_FALSE(bridge().IsReadyToRequestMediationBannerAd);
}

TEST_F(AdControllerTest, WithoutTheSettingTheSceneKeyIsUsed) {
    boot();
    EXPECT_EQ(sdk().appKey(), "scene-key");
}

TEST_F(AdControllerTest, InterstitialShowsLoadsAndPreloadsAfterAClose) {
    boot();
    struct Step {
        const char* what;
        bool ready;
        std::function<void(AdsWorld&)> act;
        std::vector<std::string> calls;
    };
    // With nothing ready, one show costs two readiness queries and a load: the show asks first,
    // then the request it falls back on asks again before loading. Two shows therefore give six
    // calls. The RequestAd row isolates the second query: with an ad loaded it asks once and
    // stops.
    const Step steps[] = {
        {"show with none ready asks for a load each time", false,
         [](AdsWorld& w) {
             w.bridge().ShowMediationInterstitial();
             w.bridge().ShowMediationInterstitial();
         },
         {"isInterstitialReady", "isInterstitialReady", "loadInterstitial", "isInterstitialReady",
          "isInterstitialReady", "loadInterstitial"}},
        {"a load failure is not retried", false, [](AdsWorld& w) { w.sdk().emit(Kind::InterstitialLoadFailed); }, {}},
        {"show with one ready", true, [](AdsWorld& w) { w.bridge().ShowMediationInterstitial(); },
         {"isInterstitialReady", "showInterstitial"}},
        {"a request with one loaded loads nothing", true, [](AdsWorld& w) { w.manager().RequestAd(); },
         {"isInterstitialReady"}},
        {"a close preloads the next", false,
         [](AdsWorld& w) { w.sdk().emit({Kind::InterstitialOpened, Kind::InterstitialShowSucceeded, Kind::InterstitialClosed}); },
         {"isInterstitialReady", "loadInterstitial"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Readiness is set by hand for each row; emitting events such as InterstitialClosed is not
        // relied on to change it.
        sdk().interstitialReady = step.ready;
        sdk().clearCalls();
        step.act(*this);
        EXPECT_EQ(sdk().calls(), step.calls);
    }
    EXPECT_EQ(bridge().CurrentInterstitialAdType_Show, AdController::AdType::Mediation);
    EXPECT_TRUE(log.contains("------- RequestAd AdIndexAtRAdsList=0"));
}

TEST_F(AdControllerTest, BannerStatesFollowLoadsAndFailures) {
    boot();
    AdController& b = bridge();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
        bool ready, loaded;
    };
    // Rows depend on their order. Boot leaves a banner load in flight, so the first three requests
    // send nothing. The failure sets the ready flag, the next show uses it up by loading again,
    // and once the banner has loaded, show and hide become plain display and hide calls. Inserting
    // a row changes what the later ones start from.
    const Step steps[] = {
        {"hide while loading sends nothing", [&] { b.HideMediationBannerAd(); }, {}, false, false},
        {"destroy while loading sends nothing", [&] { b.DestroyMediationBannerAd(); }, {}, false, false},
        {"show while loading loads no second one", [&] { b.ShowMediationBannerAd(); }, {}, false, false},
        {"the load fails", [&] { sdk().emit(Kind::BannerLoadFailed); }, {}, true, false},
        {"the next show loads again", [&] { b.ShowMediationBannerAd(); }, {"loadBanner(bottom)"}, false, false},
        {"it loads; the last page wants none", [&] { sdk().emit(Kind::BannerLoaded); }, {"hideBanner"}, false, true},
        {"show", [&] { b.ShowMediationBannerAd(); }, {"displayBanner"}, false, true},
        {"hide", [&] { b.HideMediationBannerAd(); }, {"hideBanner"}, false, true},
        {"destroy keeps the loaded flag", [&] { b.DestroyMediationBannerAd(); }, {"destroyBanner"}, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        sdk().clearCalls();
        step.act();
        EXPECT_EQ(sdk().calls(), step.calls);
        EXPECT_EQ(b.IsReadyToRequestMediationBannerAd, step.ready);
        EXPECT_EQ(b.IsMediationBannerAdLoaded, step.loaded);
    }
}

TEST_F(AdControllerTest, PassesTheApplicationsPauseAndResumeOn) {
    boot();
    sdk().clearCalls();
    world->engine().application().setPaused(true);
    world->engine().application().setPaused(false);
    EXPECT_THAT(sdk().calls(), ElementsAre("onApplicationPause(true)", "onApplicationPause(false)"));
}

// Destroying the bridge's object must clear the static Instance and detach its event handlers,
// since the scripted network outlives it and goes on emitting.
TEST_F(AdControllerTest, AGoneBridgeDestroysItsBannerAndHearsNoMoreEvents) {
    boot();
    sdk().emit(Kind::BannerLoaded);
    sdk().clearCalls();
    world->engine().destroy(bridge().gameObject());
    world->frames(1);
    EXPECT_THAT(sdk().calls(), ElementsAre("destroyBanner"));
    EXPECT_EQ(AdController::Instance, nullptr);
    // Handlers write to the log, so an unchanged line count after three more events shows that
    // none of them ran. The count is taken after the teardown, which may log lines of its own.
    const size_t lines = log.lines().size();
    sdk().emit({Kind::InterstitialClosed, Kind::RewardedVideoClosed, Kind::BannerLoaded});
    EXPECT_EQ(log.lines().size(), lines);
}

TEST_F(AdControllerTest, EveryEventIsLoggedByName) {
    boot();
    // One emit delivers the whole sequence, and the loop below then looks for each name with its
    // details. Ready-made values such as code 1 and the placement come from the scripted network,
    // so changing its script changes these strings.
    sdk().emit({Kind::InterstitialReady, Kind::InterstitialShowFailed, Kind::InterstitialClicked,
                Kind::RewardedVideoAvailable, Kind::RewardedVideoClicked, Kind::RewardedVideoShowFailed,
                Kind::BannerClicked, Kind::BannerScreenPresented, Kind::BannerScreenDismissed,
                Kind::BannerLeftApplication});
    for (const char* name : {"InterstitialAdReadyEvent", "InterstitialAdShowFailedEvent code=1 description=scripted failure",
                             "InterstitialAdClickedEvent", "RewardedVideoAvailabilityChangedEvent available=True",
                             "RewardedVideoAdClickedEvent placement=DefaultRewardedVideo reward=Reward amount=1",
                             "RewardedVideoAdShowFailedEvent code=1 description=scripted failure", "BannerAdClickedEvent",
                             "BannerAdScreenPresentedEvent", "BannerAdScreenDismissedEvent",
                             "BannerAdLeftApplicationEvent"})
        EXPECT_TRUE(log.contains(std::string("------- AdController ") + name)) << name;
}

}  // namespace
