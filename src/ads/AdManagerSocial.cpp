// The manager's social and sharing entry points, the delayed coin credit and the rate and share
// page openers.

#include "ads/AdManager.h"
#include "ads/AppLinks.h"
#include "ads/Seams.h"
#include "engine/core/Prefs.h"
#include "platform/log/Log.h"
#include "platform/url/UrlOpener.h"

namespace {

// Opens the page, marks the platform as followed and, for a reward, credits it two seconds
// later: following cannot be checked, so the opening is what counts.
void follow(AdManager& manager, const std::string& link, const char* usedKey, int rewardCoins) {
    platform::urlOpener().open(link);
    engine::prefs::setString(usedKey, "true");
    if (rewardCoins >= 1) manager.startSequence(manager.AddCoinsWithDelay(2.0f, rewardCoins, RewardDescType::Sharing));
}

}  // namespace

engine::Sequence AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await engine::WaitSeconds(waitTime);
    if (RewardCredit* credit = engine::Seam<RewardCredit>::get()) credit->AddCoins(coins, TypeofDesc, RewardType::Coins);
    else platform::log::error("no rewards in this game: " + std::to_string(coins) + " coins are not credited");
}

void AdManager::FacebookShare(int /*rewardCoins*/) {
    FrameworkPages* pages = engine::Seam<FrameworkPages>::get();
    if (!pages || !pages->ShareGameLink()) platform::log::error("no share sheet handler: nothing shared");
}

// The phone build hands this to the maker's share plugin with the reason code for sharing; the
// desktop has no such plugin and shares through the share sheet instead.
void AdManager::ShareIT() {
    platform::log::info("shareIt " + std::to_string(static_cast<int>(RewardDescType::Sharing)));
    FacebookShare(0);
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
    follow(*this, app_links::youtubeChannel(), "YoutubeUsed", rewardCoins);
}
void AdManager::TwitterFollow(int rewardCoins) { follow(*this, app_links::twitterPage(), "TwitterUsed", rewardCoins); }
void AdManager::FBLike(int rewardCoins) { follow(*this, app_links::facebookPage(), "FacebookUsed", rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) {
    follow(*this, app_links::instagramPage(), "InstagramUsed", rewardCoins);
}

void AdManager::ShowRatePopUp() { openPopUp(PopUpPage::RatePage); }

void AdManager::ShowSharePopUp() { openPopUp(PopUpPage::SharePage); }

void AdManager::ShowMoreGames() { platform::urlOpener().open(app_links::developerPage()); }

void AdManager::ShowSocialBtns() {
    if (FrameworkPages* pages = engine::Seam<FrameworkPages>::get()) pages->ShowSocialBtns();
}

void AdManager::HideSocialBtns() {
    if (FrameworkPages* pages = engine::Seam<FrameworkPages>::get()) pages->HideSocialBtns();
}
