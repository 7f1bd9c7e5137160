// Rewarded videos, the toast and the links of the manager.

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/Seams.h"
#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"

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
    RewardCredit* credit = engine::Seam<RewardCredit>::get();
    if (!credit || !credit->VideoRewardCallback(isRewarded))
        platform::log::error("no CallbacksController: the result of a video without a handler is dropped");
}

void AdManager::ShowToast(const std::string& msg) {
    platform::log::info("--------------------- show msg 11111");
    if (FrameworkPages* pages = engine::Seam<FrameworkPages>::get()) pages->ShowToast(msg);
}

void AdManager::PrivayPolicyClick() {
    const platform::Settings& settings = engine::Engine::current().settings();
    std::string url = settings.get("privacy_policy_url");
    if (url.empty() && settings.has("promotion_endpoint")) url = settings.get("promotion_endpoint") + "/Privacy-Policy.html";
    if (url.empty()) {
        platform::log::error("no privacy policy address is set (setting privacy_policy_url or promotion_endpoint)");
        return;
    }
    platform::urlOpener().open(url);
}
