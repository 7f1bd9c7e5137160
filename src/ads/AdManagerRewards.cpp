// Rewarded videos, the toast and the links of the manager.

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/share/Clipboard.h"
#include "platform/url/UrlOpener.h"
#include "rewards/CallbacksController.h"
#include "screens/ToastHandler.h"

namespace {
constexpr const char* kBundledPrivacyPolicy = "privacy/privacy-policy.html";
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    platform::log::info("------------ ShowRewardVideoWithCallback Ad ----------- AdIndexAtVideoRAdsList=" +
                        std::to_string(AdIndexAtVideoRAdsList));
    // One handler waits at a time: a new request replaces the one before.
    RewardSuccessEvent = std::move(SuccessCallback);
    platform::log::info("-------- Reward callback Show Admob reward based video");
    if (AdController::Instance) {
        AdController::Instance->ShowMediationRewardedVideo();
    } else {
        platform::log::error("no ad bridge in the start-up scene: no rewarded video");
        ShowToast("Video ad not available please check later");
    }
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    if (RewardSuccessEvent) {
        // A copy runs, so a handler may replace RewardSuccessEvent while it runs; whatever it put
        // there is cleared with it afterwards. A handler that fails leaves itself stored.
        const RewardVideoCallback handler = RewardSuccessEvent;
        handler(isRewarded);
        RewardSuccessEvent = nullptr;
        return;
    }
    if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
    else platform::log::error("no CallbacksController: the result of a video without a handler is dropped");
}

void AdManager::ShowToast(const std::string& msg) {
    platform::log::info("--------------------- show msg 11111");
    if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(msg);
}

void AdManager::ShowLinkToOpenByHand(const std::string& address) {
    const bool copied = platform::copyToClipboard(address);
    ShowToast((copied ? "Link copied, open it in a browser:\n" : "Open it in a browser:\n") + address);
}

// The policy's web page when one is set; otherwise the copy the game ships with.
void AdManager::PrivayPolicyClick() {
    const engine::Engine& engine = engine::Engine::current();
    const platform::Settings& settings = engine.settings();
    std::string url = settings.get("privacy_policy_url");
    if (url.empty() && settings.has("promotion_endpoint")) url = settings.get("promotion_endpoint") + "/Privacy-Policy.html";
    if (url.empty()) {
        platform::urlOpener().openFile(engine.assetsDir() / kBundledPrivacyPolicy);
        return;
    }
    platform::urlOpener().open(url);
}
