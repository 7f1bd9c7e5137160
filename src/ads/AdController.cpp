/*
 * Relays between the ad manager and the mediation SDK. On creation it picks the app key and
 * remembers one SDK, then subscribes its handlers, and on start it initialises that SDK and makes
 * the first requests. Show and request calls go down to the SDK, and its events come back through
 * handlers that log, update the banner and reward flags and, where the manager must react, call
 * AdManager. Each such call first tests that a manager exists. Every subscription leaves an undo
 * step in unsubscribe_, which destruction runs.
 */
#include "ads/AdController.h"

#include <exception>

#include "ads/AdManager.h"
#include "ads/HouseAdOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"
#include "platform/log/Log.h"
#include "platform/mediation/HouseAdNetwork.h"
#include "platform/mediation/MediationSdk.h"
#include "platform/url/UrlOpener.h"

namespace mediation = platform::mediation;

AdController* AdController::Instance = nullptr;

namespace {

// Spells flags as "True" or "False" for the log lines below.
const char* trueFalse(bool value) { return value ? "True" : "False"; }

// Everything goes out at error level, plain progress notes included, so the level of a line from
// here does not by itself mean that something failed.
void say(const std::string& line) { platform::log::error("------- AdController " + line); }

}  // namespace

// Clears the shared pointer only while it still points here. If a newer controller has already put
// itself in Instance, destroying the older one leaves the newer one reachable.
AdController::~AdController() {
    if (Instance == this) Instance = nullptr;
}

// The quoted names are what the engine sees, apart from the C++ names: renaming a member here
// leaves its registered name as it was. The banner flags, IsVideoRewarded and the Current... types
// are run-time state and are not registered.
void AdController::describe(engine::SchemaBuilder<AdController>& s) {
    s.field("MediationAppKey", &AdController::MediationAppKey)
        .field("IsEnableMediationInterstitial", &AdController::IsEnableMediationInterstitial)
        .field("IsEnableMediationReward", &AdController::IsEnableMediationReward)
        .field("possibleInterstitialRequestTypeCount", &AdController::possibleInterstitialRequestTypeCount)
        .field("possibleRewardedRequestTypeCount", &AdController::possibleRewardedRequestTypeCount)
        .field("RequestInterstitialLoopCheckCount", &AdController::RequestInterstitialLoopCheckCount)
        .field("RequestRewardedLoopCheckCount", &AdController::RequestRewardedLoopCheckCount)
        .method("RequestMediationInterstitial", &AdController::RequestMediationInterstitial)
        .method("ShowMediationInterstitial", &AdController::ShowMediationInterstitial)
        .method("ShowMediationRewardedVideo", &AdController::ShowMediationRewardedVideo)
        .method("RequestMediationBannerAd", &AdController::RequestMediationBannerAd)
        .method("ShowMediationBannerAd", &AdController::ShowMediationBannerAd)
        .method("HideMediationBannerAd", &AdController::HideMediationBannerAd)
        .method("DestroyMediationBannerAd", &AdController::DestroyMediationBannerAd)
        .method("MediationValidateCheck", &AdController::MediationValidateCheck)
        .method("OnApplicationPause", &AdController::OnApplicationPause);
}

// Once onCreate has run, every call goes to the SDK remembered there, so commands and
// subscriptions concern the same object. Before that it falls back to the platform's current one.
mediation::MediationSdk& AdController::sdk() const { return subscribedTo_ ? *subscribedTo_ : mediation::sdk(); }

void AdController::onCreate() {
    Instance = this;
    const platform::Settings& settings = engine::Engine::current().settings();
    // Without the setting, the value already in the field stays. This has to happen before
    // onStart, which hands the key to init.
    if (settings.has("mediation_app_key")) MediationAppKey = settings.get("mediation_app_key");
    platform::setStoreWebHost(settings.get("store_web_host"));
    subscribedTo_ = &mediation::sdk();
    // The window losing the focus or being minimised pauses the ads as it pauses the game. A
    // full-screen ad covering the game pauses the game alone: the network showing it goes on.
    engine::Application& application = engine::Engine::current().application();
    // The callback's own bool is ignored, since the game can be paused without being in the
    // background. Example: an ad pauses the game while inBackground() is false and sdkPaused_ is
    // false, so nothing is sent; minimising then makes them differ and sends one pause, and coming
    // back sends one resume.
    const int pause = application.subscribePause([this, &application](bool) {
        if (application.inBackground() == sdkPaused_) return;
        sdkPaused_ = application.inBackground();
        OnApplicationPause(sdkPaused_);
    });
    // The undo step holds a reference to the application, so the application must still exist when
    // onDestroy runs.
    unsubscribe_.push_back([&application, pause] { application.unsubscribePause(pause); });
    // On the desktop the house ads are drawn by the game's own overlay.
    if (auto* house = dynamic_cast<mediation::HouseAdNetwork*>(subscribedTo_)) {
        house->setOptions(houseAdOptions(settings, house->options()));
        HouseAdOverlay::Create(gameObject(), *house);
    }
}

// Each handler captures this, so it may be called only until onDestroy undoes the subscription.
void AdController::onEnable() {
    mediation::MediationEvents& e = sdk().events();
    listen(e.interstitialReady, [this] { InterstitialAdReadyEvent(); });
    listen(e.interstitialLoadFailed, [this](const mediation::AdError& x) { InterstitialAdLoadFailedEvent(x); });
    listen(e.interstitialShowSucceeded, [this] { InterstitialAdShowSucceededEvent(); });
    listen(e.interstitialShowFailed, [this](const mediation::AdError& x) { InterstitialAdShowFailedEvent(x); });
    listen(e.interstitialClicked, [this] { InterstitialAdClickedEvent(); });
    listen(e.interstitialOpened, [this] { InterstitialAdOpenedEvent(); });
    listen(e.interstitialClosed, [this] { InterstitialAdClosedEvent(); });
}

void AdController::onStart() {
    // The ready flag starts out false, so RequestMediationBannerAd does nothing until these lines
    // have run. They must stay ahead of the request at the end of this method.
    IsMediationBannerAdLoaded = false;
    IsReadyToRequestMediationBannerAd = true;

    mediation::MediationSdk& s = sdk();
    mediation::MediationEvents& e = s.events();
    listen(e.rewardedVideoOpened, [this] { RewardedVideoAdOpenedEvent(); });
    listen(e.rewardedVideoClicked, [this](const mediation::Placement& p) { RewardedVideoAdClickedEvent(p); });
    listen(e.rewardedVideoClosed, [this] { RewardedVideoAdClosedEvent(); });
    listen(e.rewardedVideoAvailabilityChanged, [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); });
    listen(e.rewardedVideoStarted, [this] { RewardedVideoAdStartedEvent(); });
    listen(e.rewardedVideoEnded, [this] { RewardedVideoAdEndedEvent(); });
    listen(e.rewardedVideoRewarded, [this](const mediation::Placement& p) { RewardedVideoAdRewardedEvent(p); });
    listen(e.rewardedVideoShowFailed, [this](const mediation::AdError& x) { RewardedVideoAdShowFailedEvent(x); });

    s.shouldTrackNetworkState(true);

    listen(e.bannerLoaded, [this] { BannerAdLoadedEvent(); });
    listen(e.bannerLoadFailed, [this](const mediation::AdError& x) { BannerAdLoadFailedEvent(x); });
    listen(e.bannerClicked, [this] { BannerAdClickedEvent(); });
    listen(e.bannerScreenPresented, [this] { BannerAdScreenPresentedEvent(); });
    listen(e.bannerScreenDismissed, [this] { BannerAdScreenDismissedEvent(); });
    listen(e.bannerLeftApplication, [this] { BannerAdLeftApplicationEvent(); });

    // The subscriptions above come before init, so an event raised during initialisation already
    // finds its handler. The ad requests follow init because they need an SDK that has been given
    // its key.
    MediationValidateCheck();
    say("init the mediation with the app key");  // the key itself stays out of the log
    s.init(MediationAppKey);
    if (AdManager::instance) AdManager::instance->RequestAd();
    RequestMediationBannerAd();
}

void AdController::onDestroy() {
    say("destroyed");
    // The banner goes first, while the handlers are still subscribed. Clearing the list after the
    // undo steps have run means a repeated call would not unsubscribe twice.
    DestroyMediationBannerAd();
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

void AdController::MediationValidateCheck() {
    say("validate integration");
    sdk().validateIntegration();
}

// Passes the state on without touching sdkPaused_. Only the pause callback in onCreate keeps that
// in step, so a direct call is not filtered for repeats.
void AdController::OnApplicationPause(bool isPaused) {
    say(std::string("application paused=") + trueFalse(isPaused));
    sdk().onApplicationPause(isPaused);
}

// Interstitial.

void AdController::RequestMediationInterstitial() {
    say("RequestMediationInterstitial");
    // An ad that is already loaded is kept, and the request ends here without counting.
    if (sdk().isInterstitialReady()) {
        say("interstitial already loaded");
        return;
    }
    CurrentInterstitialAdType_Request = AdType::Mediation;
    // Counts the loads really started, not the calls to this method.
    ++RequestInterstitialLoopCheckCount;
    sdk().loadInterstitial();
}

void AdController::ShowMediationInterstitial() {
    say("ShowMediationInterstitial");
    if (sdk().isInterstitialReady()) {
        sdk().showInterstitial();
        return;
    }
    say("interstitial not ready, requesting one");
    CurrentInterstitialAdType_Show = AdType::Mediation;
    // Nothing is shown later on behalf of this call. The manager is asked for an ad, and a new
    // show call is needed once one is ready.
    if (AdManager::instance) AdManager::instance->RequestAd();
}

void AdController::InterstitialAdReadyEvent() { say("InterstitialAdReadyEvent"); }
void AdController::InterstitialAdLoadFailedEvent(const mediation::AdError& error) {
    say("InterstitialAdLoadFailedEvent " + mediation::describe(error));
}
void AdController::InterstitialAdShowSucceededEvent() { say("InterstitialAdShowSucceededEvent"); }
void AdController::InterstitialAdShowFailedEvent(const mediation::AdError& error) {
    say("InterstitialAdShowFailedEvent " + mediation::describe(error));
}
void AdController::InterstitialAdClickedEvent() { say("InterstitialAdClickedEvent"); }
void AdController::InterstitialAdOpenedEvent() { say("InterstitialAdOpenedEvent"); }
void AdController::InterstitialAdClosedEvent() {
    say("InterstitialAdClosedEvent");
    // The ad just closed is used up, so the manager is asked for the next one now instead of at
    // the next show.
    if (AdManager::instance) AdManager::instance->RequestAd();
}

// Rewarded video.

void AdController::ShowMediationRewardedVideo() {
    say(std::string("ShowMediationRewardedVideo available=") + trueFalse(sdk().isRewardedVideoAvailable()));
    if (sdk().isRewardedVideoAvailable()) {
        // Must be cleared before the video opens, or a reward left from the previous video would
        // count for this one.
        IsVideoRewarded = false;
        sdk().showRewardedVideo();
        return;
    }
    platform::log::error("------- Admob Reward not ready try for other Reward");
    CurrentRewardAdType_Show = AdType::Mediation;
    if (AdManager::instance) AdManager::instance->ShowToast("Video ad not available please check later");
}

void AdController::RewardedVideoAdOpenedEvent() { say("RewardedVideoAdOpenedEvent"); }
void AdController::RewardedVideoAdClickedEvent(const mediation::Placement& placement) {
    say("RewardedVideoAdClickedEvent " + mediation::describe(placement));
}

// Reports the flag as it stands at closing. A rewarded event followed by this one gives
// VideoWatchedSuccessfully(true); closing without a reward gives false.
void AdController::RewardedVideoAdClosedEvent() {
    say(std::string("RewardedVideoAdClosedEvent rewarded=") + trueFalse(IsVideoRewarded));
    // A standard exception from the manager's reward handling is logged here and does not travel
    // back into the SDK that raised the event.
    try {
        if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(IsVideoRewarded);
    } catch (const std::exception& e) {
        platform::log::error(std::string("------- Admob Exception e=") + e.what());
    }
}

void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
    say(std::string("RewardedVideoAvailabilityChangedEvent available=") + trueFalse(available));
}
void AdController::RewardedVideoAdStartedEvent() { say("RewardedVideoAdStartedEvent"); }
void AdController::RewardedVideoAdEndedEvent() { say("RewardedVideoAdEndedEvent"); }
void AdController::RewardedVideoAdRewardedEvent(const mediation::Placement& placement) {
    say("RewardedVideoAdRewardedEvent " + mediation::describe(placement));
    // Only records the reward; the manager hears of it when the video closes.
    IsVideoRewarded = true;
}
void AdController::RewardedVideoAdShowFailedEvent(const mediation::AdError& error) {
    say("RewardedVideoAdShowFailedEvent " + mediation::describe(error));
}

// Banner.

void AdController::RequestMediationBannerAd() {
    say(std::string("RequestMediationBannerAd loaded=") + trueFalse(IsMediationBannerAdLoaded));
    // Lets one load run at a time. After onStart the first call passes and lowers the ready flag,
    // so a second call returns here. A failure raises the flag again; a success sets the loaded
    // flag, which also stops further loads.
    if (!IsReadyToRequestMediationBannerAd || IsMediationBannerAdLoaded) return;
    IsReadyToRequestMediationBannerAd = false;
    sdk().loadBanner(mediation::BannerSize::Standard, mediation::BannerPosition::Bottom);
}

void AdController::ShowMediationBannerAd() {
    say(std::string("ShowMediationBannerAd loaded=") + trueFalse(IsMediationBannerAdLoaded));
    // With no banner loaded this only starts a load. The banner can then appear through
    // BannerAdLoadedEvent, where the manager decides.
    if (IsMediationBannerAdLoaded) sdk().displayBanner();
    else RequestMediationBannerAd();
}

void AdController::HideMediationBannerAd() {
    say(std::string("HideMediationBannerAd loaded=") + trueFalse(IsMediationBannerAdLoaded));
    // Hiding during a load sends nothing to the SDK; whether the banner shows is settled when it
    // arrives.
    if (IsMediationBannerAdLoaded) sdk().hideBanner();
}

void AdController::DestroyMediationBannerAd() {
    say(std::string("DestroyMediationBannerAd loaded=") + trueFalse(IsMediationBannerAdLoaded));
    if (IsMediationBannerAdLoaded) sdk().destroyBanner();
}

void AdController::BannerAdLoadedEvent() {
    say("BannerAdLoadedEvent");
    // Set before calling the manager, because a ShowMediationBannerAd made from there reads this
    // flag and would otherwise not display the banner.
    IsMediationBannerAdLoaded = true;
    if (AdManager::instance) AdManager::instance->CheckNShowBannerAd();
}

void AdController::BannerAdLoadFailedEvent(const mediation::AdError& error) {
    say("BannerAdLoadFailedEvent " + mediation::describe(error));
    IsMediationBannerAdLoaded = false;
    // Reopens the gate without retrying, so the next request or show call starts the new load.
    IsReadyToRequestMediationBannerAd = true;
}

void AdController::BannerAdClickedEvent() { say("BannerAdClickedEvent"); }
void AdController::BannerAdScreenPresentedEvent() { say("BannerAdScreenPresentedEvent"); }
void AdController::BannerAdScreenDismissedEvent() { say("BannerAdScreenDismissedEvent"); }
void AdController::BannerAdLeftApplicationEvent() { say("BannerAdLeftApplicationEvent"); }
