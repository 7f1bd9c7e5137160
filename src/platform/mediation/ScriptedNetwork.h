#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mediation/MediationSdk.h"

namespace platform::mediation {

// A network for tests: it answers the readiness questions as it is told, writes down every call
// it receives, and emits exactly the events a test asks for, in the order it asks.
class ScriptedNetwork final : public MediationSdk {
public:
    enum class Kind {
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClicked,
        InterstitialOpened,
        InterstitialClosed,
        RewardedVideoOpened,
        RewardedVideoClicked,
        RewardedVideoClosed,
        RewardedVideoAvailable,
        RewardedVideoUnavailable,
        RewardedVideoStarted,
        RewardedVideoEnded,
        RewardedVideoRewarded,
        RewardedVideoShowFailed,
        BannerLoaded,
        BannerLoadFailed,
        BannerClicked,
        BannerScreenPresented,
        BannerScreenDismissed,
        BannerLeftApplication,
    };

    // Answers of isInterstitialReady and isRewardedVideoAvailable.
    bool interstitialReady = false;
    bool rewardedVideoAvailable = false;

    // The calls received, by name ("init", "loadInterstitial", "displayBanner", ...).
    const std::vector<std::string>& calls() const { return calls_; }
    size_t count(const std::string& call) const;
    void clearCalls() { calls_.clear(); }
    const std::string& appKey() const { return appKey_; }

    // Emits the events one after another, with a fixed error or placement where one is carried.
    void emit(std::initializer_list<Kind> kinds);
    void emit(Kind kind);

    void init(const std::string& appKey) override;
    void shouldTrackNetworkState(bool track) override;
    void validateIntegration() override { note("validateIntegration"); }
    bool isInterstitialReady() override;
    void loadInterstitial() override { note("loadInterstitial"); }
    void showInterstitial() override { note("showInterstitial"); }
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo() override { note("showRewardedVideo"); }
    void loadBanner(BannerSize size, BannerPosition position) override;
    void displayBanner() override { note("displayBanner"); }
    void hideBanner() override { note("hideBanner"); }
    void destroyBanner() override { note("destroyBanner"); }
    void onApplicationPause(bool paused) override;

private:
    void note(std::string call) { calls_.push_back(std::move(call)); }

    std::vector<std::string> calls_;
    std::string appKey_;
};

}  // namespace platform::mediation
