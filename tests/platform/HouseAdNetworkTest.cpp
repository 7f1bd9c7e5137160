/*
 * Drives the in-house ad network through loads, shows, closes and pauses on a clock the test moves
 * by hand. Each test calls make() first, then alternates network calls with advance(), which moves
 * the clock and runs update(). Events arriving through the subscriptions are noted as strings, and
 * take() hands them over and empties the list, so each check sees only what happened since the
 * last one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/mediation/HouseAdNetwork.h"

namespace {

using platform::mediation::AdError;
using platform::mediation::BannerPosition;
using platform::mediation::BannerSize;
using platform::mediation::HouseAdNetwork;
using platform::mediation::Placement;
using testing::ElementsAre;

// The house network on a clock the test moves, writing down every event it delivers.
class HouseAdNetworkTest : public testing::Test {
protected:
    // The tests pass only 1.0 or 0.0 as the fill rate, so whether an ad fills does not hang on the
    // seed. The network reads the clock through the fixture, which is why changing the member is
    // enough to move its time.
    void make(double fillRate) {
        HouseAdNetwork::Options o;
        o.fillRate = fillRate;
        o.loadDelay = 1.0;
        o.interstitialCloseDelay = 3.0;
        o.videoSeconds = 10.0;
        o.videoRetryDelay = 5.0;
        o.seed = 7;
        network = std::make_unique<HouseAdNetwork>(o, [this] { return clock; });
        auto& e = network->events();
        e.interstitialReady.subscribe([this] { events.push_back("interstitialReady"); });
        e.interstitialLoadFailed.subscribe([this](const AdError& x) { events.push_back("interstitialLoadFailed " + x.description); });
        e.interstitialOpened.subscribe([this] { events.push_back("interstitialOpened"); });
        e.interstitialShowSucceeded.subscribe([this] { events.push_back("interstitialShowSucceeded"); });
        e.interstitialShowFailed.subscribe([this](const AdError&) { events.push_back("interstitialShowFailed"); });
        e.interstitialClosed.subscribe([this] { events.push_back("interstitialClosed"); });
        e.rewardedVideoAvailabilityChanged.subscribe([this](bool a) { events.push_back(a ? "available" : "unavailable"); });
        e.rewardedVideoOpened.subscribe([this] { events.push_back("videoOpened"); });
        e.rewardedVideoStarted.subscribe([this] { events.push_back("videoStarted"); });
        e.rewardedVideoRewarded.subscribe([this](const Placement&) { events.push_back("videoRewarded"); });
        e.rewardedVideoEnded.subscribe([this] { events.push_back("videoEnded"); });
        e.rewardedVideoClosed.subscribe([this] { events.push_back("videoClosed"); });
        e.bannerLoaded.subscribe([this] { events.push_back("bannerLoaded"); });
        e.bannerLoadFailed.subscribe([this](const AdError&) { events.push_back("bannerLoadFailed"); });
    }
    // advance(0.0) is useful too: it runs update() without moving time, which delivers events
    // queued by a show call.
    void advance(double seconds) {
        clock += seconds;
        network->update();
    }
    // Leaves the list empty, so an event that was already checked cannot satisfy or spoil a later
    // check.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    double clock = 100.0;
    std::unique_ptr<HouseAdNetwork> network;
    std::vector<std::string> events;
};

// The load takes 1 s, so 0.9 s is too early and 1.1 s is enough. After opening, the ad must stay
// for 3 s: a close after 2 s does nothing and leaves 1 s to wait, while the same call a second
// later works. The closed event comes straight from the close call, unlike the show events, which
// wait for an update. One load pays for one showing, so nothing is ready afterwards.
TEST_F(HouseAdNetworkTest, AnInterstitialLoadsAfterTheDelayShowsAndClosesOnlyAfterItsWait) {
    make(1.0);
    network->loadInterstitial();
    advance(0.9);
    EXPECT_FALSE(network->isInterstitialReady());
    advance(0.2);
    EXPECT_THAT(take(), ElementsAre("interstitialReady"));
    network->showInterstitial();
    EXPECT_TRUE(take().empty());  // never from inside the call
    advance(0.0);
    EXPECT_THAT(take(), ElementsAre("interstitialOpened", "interstitialShowSucceeded"));
    EXPECT_TRUE(network->interstitialShowing());
    advance(2.0);
    network->closeInterstitial();
    EXPECT_TRUE(network->interstitialShowing());
    EXPECT_NEAR(network->interstitialCloseIn(), 1.0, 1e-9);
    advance(1.0);
    network->closeInterstitial();
    EXPECT_THAT(take(), ElementsAre("interstitialClosed"));
    EXPECT_FALSE(network->isInterstitialReady());
}

// The failed video load makes no event, because availability was false before and stays false. The
// 30 s go well past the 5 s retry delay, and still nothing is reported.
TEST_F(HouseAdNetworkTest, WithNoFillEveryLoadFailsAndAShowFailsAtOnce) {
    make(0.0);
    network->init("key");
    network->loadInterstitial();
    network->loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    advance(1.0);
    EXPECT_THAT(take(), ElementsAre("interstitialLoadFailed No fill", "bannerLoadFailed"));
    network->showInterstitial();
    advance(0.0);
    EXPECT_THAT(take(), ElementsAre("interstitialShowFailed"));
    advance(30.0);
    EXPECT_FALSE(network->isRewardedVideoAvailable());
    EXPECT_TRUE(take().empty());
}

// Availability turns false as soon as the video is shown. After 4 of its 10 s, 6 are left; playing
// those brings the reward before the end event, while closing early gives only the closed event.
// Either way the next video loads by itself, without another init().
TEST_F(HouseAdNetworkTest, TheVideoPaysAtItsEndAndNothingWhenClosedEarly) {
    for (bool watchToTheEnd : {true, false}) {
        SCOPED_TRACE(watchToTheEnd);
        // Replaces the network but not the clock, which simply runs on; only time differences
        // matter to the checks.
        make(1.0);
        network->init("key");
        advance(1.0);
        EXPECT_THAT(take(), ElementsAre("available"));
        network->showRewardedVideo();
        advance(0.0);
        EXPECT_THAT(take(), ElementsAre("unavailable", "videoOpened", "videoStarted"));
        advance(4.0);
        EXPECT_NEAR(network->videoSecondsLeft(), 6.0, 1e-9);
        if (watchToTheEnd) {
            advance(6.0);
            EXPECT_TRUE(network->videoFinished());
            EXPECT_THAT(take(), ElementsAre("videoRewarded", "videoEnded"));
        }
        network->closeRewardedVideo();
        EXPECT_THAT(take(), ElementsAre("videoClosed"));
        EXPECT_FALSE(network->videoShowing());
        advance(1.0);  // the next one fills after the load delay
        EXPECT_THAT(take(), ElementsAre("available"));
    }
}

// Elapsed time counts from the show call itself: the first update comes 3 s later and the video is
// already at 3 s. The minute spent paused is far longer than the 10 s video, so counting it would
// finish the video.
TEST_F(HouseAdNetworkTest, APauseStopsTheVideoClock) {
    make(1.0);
    network->init("key");
    advance(1.0);
    network->showRewardedVideo();
    advance(3.0);
    network->onApplicationPause(true);
    advance(60.0);
    network->onApplicationPause(false);
    advance(0.0);
    EXPECT_NEAR(network->videoElapsed(), 3.0, 1e-9);
    EXPECT_FALSE(network->videoFinished());
}

// The destroyed load would have been due after 1 s, yet it reports neither success nor failure. A
// loaded banner stays hidden until displayBanner() is called, and destroying a visible one takes
// it off the screen.
TEST_F(HouseAdNetworkTest, TheBannerShowsHidesAndADestroyDropsALoadInFlight) {
    make(1.0);
    network->loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    network->destroyBanner();
    advance(1.0);
    EXPECT_TRUE(take().empty());
    network->loadBanner(BannerSize::Standard, BannerPosition::Bottom);
    advance(1.0);
    EXPECT_THAT(take(), ElementsAre("bannerLoaded"));
    EXPECT_FALSE(network->bannerVisible());
    network->displayBanner();
    EXPECT_TRUE(network->bannerVisible());
    network->hideBanner();
    EXPECT_FALSE(network->bannerVisible());
    network->displayBanner();
    network->destroyBanner();
    EXPECT_FALSE(network->bannerVisible());
}

}  // namespace
