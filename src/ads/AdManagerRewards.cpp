// Rewarded videos, the toast and links of the manager.

#include "ads/AdManager.h"
#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"
#include "screens/ToastHandler.h"

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    RewardSuccessEvent = std::move(SuccessCallback);
    // The simulated ad network always has a video: it plays for a few seconds and rewards.
    startSequence(playSimulatedRewardVideo());
}

engine::Sequence AdManager::playSimulatedRewardVideo() {
    co_await engine::WaitSeconds(SimulatedVideoSeconds);
    // The handler is called once; a new request made from inside it keeps its own handler.
    RewardVideoCallback handler = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    if (handler) handler(true);
}

void AdManager::ShowToast(const std::string& msg) {
    platform::log::info("--------------------- show msg 11111");
    if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(msg);
}

void AdManager::PrivayPolicyClick() {
    const std::string url = engine::Engine::current().settings().get("privacy_policy_url");
    if (url.empty()) {
        platform::log::error("no privacy policy address is set (setting privacy_policy_url)");
        return;
    }
    platform::urlOpener().open(url);
}
