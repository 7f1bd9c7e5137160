#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}
namespace platform::mediation {
class MediationSdk;
struct AdError;
struct Placement;
}  // namespace platform::mediation

// The one component that talks to the ad-mediation SDK: it keeps an interstitial preloaded,
// shows interstitials and rewarded videos when the manager asks, loads, shows, hides and destroys
// the bottom banner, and turns the SDK's events into calls back into the manager. It decides
// nothing about when an ad is wanted.
class AdController : public engine::Component {
public:
    enum class AdType { Admob, Mediation, Facebook, EngineAds };

    static AdController* Instance;

    // Passed to the SDK's initialisation; the setting "mediation_app_key" replaces the scene's
    // value. Never written to the log.
    std::string MediationAppKey;
    bool IsMediationBannerAdLoaded = false;
    bool IsReadyToRequestMediationBannerAd = false;
    bool IsEnableMediationInterstitial = true;
    bool IsEnableMediationReward = true;
    bool IsVideoRewarded = false;
    bool ReadyToRequestNextRewardVideoAd = false;
    bool ReadyToRequestNextInterstitialAd = false;
    int possibleInterstitialRequestTypeCount = 0;
    int possibleRewardedRequestTypeCount = 0;
    int RequestInterstitialLoopCheckCount = 0;
    int RequestRewardedLoopCheckCount = 0;
    AdType CurrentInterstitialAdType_Request = AdType::Admob;
    AdType CurrentRewardAdType_Request = AdType::Admob;
    AdType CurrentInterstitialAdType_Show = AdType::Admob;
    AdType CurrentRewardAdType_Show = AdType::Admob;

    ~AdController() override;

    void RequestMediationInterstitial();
    void ShowMediationInterstitial();
    void ShowMediationRewardedVideo();
    void RequestMediationBannerAd();
    void ShowMediationBannerAd();
    void HideMediationBannerAd();
    void DestroyMediationBannerAd();
    void MediationValidateCheck();
    // The application went to the background (true) or came back (false).
    void OnApplicationPause(bool isPaused);

    // SDK events.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const platform::mediation::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const platform::mediation::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent(const platform::mediation::Placement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const platform::mediation::Placement& placement);
    void RewardedVideoAdShowFailedEvent(const platform::mediation::AdError& error);
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const platform::mediation::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();

    static void describe(engine::SchemaBuilder<AdController>& s);

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDestroy() override;

private:
    platform::mediation::MediationSdk& sdk() const;
    // Subscribes to one of the SDK's events until the bridge is destroyed.
    template <class Event, class Handler>
    void listen(Event& event, Handler handler) {
        const int id = event.subscribe(std::move(handler));
        unsubscribe_.push_back([&event, id] { event.unsubscribe(id); });
    }
    // Undoes every subscription, so an SDK that outlives the bridge calls nothing that is gone.
    std::vector<std::function<void()>> unsubscribe_;
    platform::mediation::MediationSdk* subscribedTo_ = nullptr;
    // What the network was last told of the application being away.
    bool sdkPaused_ = false;
};
