// Rewarded videos, the toast and the links of the manager.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/Seams.h"
#include "engine/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/share/Clipboard.h"
#include "platform/url/UrlOpener.h"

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
    RewardCredit* credit = engine::Seam<RewardCredit>::get();
    if (!credit || !credit->VideoRewardCallback(isRewarded))
        platform::log::error("no CallbacksController: the result of a video without a handler is dropped");
}

void AdManager::ShowToast(const std::string& msg) {
    platform::log::info("--------------------- show msg 11111");
    if (FrameworkPages* pages = engine::Seam<FrameworkPages>::get()) pages->ShowToast(msg);
}

namespace {

// An address has no spaces to wrap at: it is broken after a '/', '?', '&', '=' or '.' into lines
// of at most kLine characters (a piece longer than that is cut), so it reads whole on a strip
// as wide as a phone.
std::string brokenForReading(const std::string& address) {
    constexpr size_t kLine = 30;
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < address.size()) {
        size_t end = address.find_first_of("/?&=.", start);
        end = end == std::string::npos ? address.size() : end + 1;
        for (size_t at = start; at < end; at += kLine) pieces.push_back(address.substr(at, std::min(kLine, end - at)));
        start = end;
    }
    std::string out, line;
    for (const std::string& piece : pieces) {
        if (!line.empty() && line.size() + piece.size() > kLine) {
            out += line + '\n';
            line.clear();
        }
        line += piece;
    }
    return out + line;
}

}  // namespace

void AdManager::ShowLinkToOpenByHand(const std::string& address) {
    const bool copied = platform::copyToClipboard(address);
    ShowToast((copied ? "Link copied, open it in a browser:\n" : "Open it in a browser:\n") + brokenForReading(address));
}

// The policy's web page when one is set; otherwise the copy the game ships with.
void AdManager::PrivayPolicyClick() {
    const engine::Engine& engine = engine::Engine::current();
    const platform::Settings& settings = engine.settings();
    std::string url = settings.get("privacy_policy_url");
    if (url.empty() && settings.has("promotion_endpoint")) url = settings.get("promotion_endpoint") + "/Privacy-Policy.html";
    if (url.empty()) {
        const std::filesystem::path page = engine.assetsDir() / kBundledPrivacyPolicy;
        if (!std::filesystem::is_regular_file(page)) {
            platform::log::error("no privacy policy address is set and the bundled page is missing: " + page.string());
            return;
        }
        platform::urlOpener().openFile(page);
        return;
    }
    platform::urlOpener().open(url);
}
