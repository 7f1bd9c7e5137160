// Page and action reports: which banner, pop-up and interstitial each one brings.

#include <algorithm>

#include "ads/AdController.h"
#include "ads/AdDecisions.h"
#include "ads/AdManager.h"
#include "ads/MenuAdPage.h"
#include "ads/Seams.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "platform/log/Log.h"

namespace {

// A linear search, which suits short level lists. An empty list contains no level, so a pop-up
// tied to it stays closed.
bool contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

// Takes one snapshot of stored flags and menu ad state for the decision functions to judge. For
// pages other than LCPage and LFPage, online stays false without the network having been asked.
PageReportState AdManager::pageReportState(PageType page) const {
    PageReportState state;
    // The network is asked only where a pop-up may follow.
    if (page == PageType::LCPage || page == PageType::LFPage) state.online = isWifi_OR_Data_Availble();
    // The flag is stored as text. A missing key reads as "false", and any other text counts as
    // rated.
    state.rated = engine::prefs::getString("IsRated", "false") != "false";
    state.unlockItemWatched = engine::prefs::getInt("UpgradeSingleItemWatch", 0) != 0;
    state.menuAdShown = IsMenuAdShown;
    state.menuAdReady = MenuAdTexture != nullptr;
    return state;
}

// The whole decision is taken before any of it is applied, so marking the menu ad as shown below
// cannot alter the pop-ups chosen in the same report.
void AdManager::RunActions(PageType CurrentPage, int LvlNo, int /*score*/) {
    platform::log::error("------- RunActions pageType=" + toString(CurrentPage) + " Currentlevelnumber" +
                         std::to_string(LvlNo));
    const PageDecision decision = decidePage(*this, CurrentPage, LvlNo, pageReportState(CurrentPage));
    // An empty optional leaves the flag as an earlier page set it, so the banner's wish carries
    // over between pages.
    if (decision.showBanner) IsShowBannerAd = *decision.showBanner;
    if (decision.forceHideBanner) IsForceHideBannerAd = *decision.forceHideBanner;
    if (decision.openMenuAd) {
        if (MenuAdPage::instance) MenuAdPage::instance->Open();
        IsMenuAdShown = true;
    }
    if (CurrentPage == PageType::Menu) invoke("CheckGoogleSignIn", 2.0f);
    if (decision.navigationCountKey) {
        // A missing count reads as 1, so the first counted visit stores 2 and the next 3.
        // PageNavigateCount keeps the stepped value.
        PageNavigateCount = engine::prefs::getInt(decision.navigationCountKey, 1);
        engine::prefs::setInt(decision.navigationCountKey, ++PageNavigateCount);
    }
    if (CurrentPage == PageType::LCPage) platform::log::error("---- Check And Display RatePopup Lvno=" + std::to_string(LvlNo));
    for (PopUpPage page : decision.popUps) {
        if (page == PopUpPage::RatePage && CurrentPage == PageType::LCPage)
            platform::log::error("---- Check And Display RatePopup before check ratepop");
        openPopUp(page);
    }
    // Comes after both flags are updated, and also runs when the decision left them alone.
    applyBannerDecision();
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int /*score*/) {
    platform::log::error("------- RunActions ActionType=" + toString(CurrentAction) + " Currentlevelnumber" +
                         std::to_string(LvlNo));
    const ActionDecision decision = decideAction(*this, CurrentAction);
    // The action's switch only asks for the ad; ShowAd still applies the interval.
    if (decision.interstitial) ShowAd();
    if (decision.launchAdSpent) Interstitial_Launch_Ad = false;
}

void AdManager::ShowAd() {
    const float t = static_cast<float>(engine::time::now());
    // With AdDelay 30 and the last ad at 100, a call at 120 is refused and one at 140 passes. A
    // refused call leaves LastAdShownTime alone, so repeated tries do not lengthen the wait.
    if (interstitialDue(t, LastAdShownTime, AdDelay)) {
        platform::log::info("----- Show Admobe Interstitial Ad");
        if (AdController::Instance) AdController::Instance->ShowMediationInterstitial();
        // The interval restarts whether or not the network had an ad ready.
        LastAdShownTime = t;
    } else {
        platform::log::error("------- Wait for addelay or Ads Not Activated");
    }
}

void AdManager::RequestAd() {
    platform::log::info("------- RequestAd AdIndexAtRAdsList=" + std::to_string(AdIndexAtRAdsList));
    if (!AdController::Instance) return;
    AdController::Instance->RequestInterstitialLoopCheckCount = 0;
    try {
        AdController::Instance->RequestMediationInterstitial();
    } catch (const std::exception& e) {
        platform::log::error(std::string("Request Ad With Delay exception=") + e.what());
    }
}

// The force flag outranks the page's wish: with both set, the banner is hidden.
void AdManager::applyBannerDecision() {
    if (!AdController::Instance) return;
    if (IsShowBannerAd && !IsForceHideBannerAd) AdController::Instance->ShowMediationBannerAd();
    else AdController::Instance->HideMediationBannerAd();
}

void AdManager::CheckNShowBannerAd() {
    platform::log::error(std::string("------- Check NShowBannerAd IsShowBannerAd=") +
                         (IsShowBannerAd ? "True" : "False"));
    applyBannerDecision();
}

// Leaves both banner flags as they are, so the next applyBannerDecision can bring the banner back.
void AdManager::hideBannerAd() {
    platform::log::error("--- AdManager HideBanner Ad");
    if (AdController::Instance) AdController::Instance->HideMediationBannerAd();
}

void AdManager::openPopUp(PopUpPage page) {
    FrameworkPages* pages = engine::Seam<FrameworkPages>::get();
    if (!pages || !pages->OpenPopUp(page))
        platform::log::error("no " + std::string(toString(page)) + " in the game scene: it does not open");
}

bool AdManager::CheckAndDisplayRateNSharePopUp(int LvlNo) {
    platform::log::error("---- Check And Display RatePopup Lvno=" + std::to_string(LvlNo));
    // Asks as LCPage so that the network state is filled in.
    const PageReportState state = pageReportState(PageType::LCPage);
    if (const auto page = rateOrSharePopUp(*this, LvlNo, state)) {
        if (*page == PopUpPage::RatePage) platform::log::error("---- Check And Display RatePopup before check ratepop");
        openPopUp(*page);
    }
    return false;
}

void AdManager::CheckAndDisplayLCpopUp(int LvlNo) {
    if (const auto page = levelCompletePopUp(*this, LvlNo, pageReportState(PageType::LCPage))) openPopUp(*page);
}

void AdManager::CheckAndDisplayLFpopUp(int LvlNo) {
    if (const auto page = levelFailPopUp(*this, LvlNo, pageReportState(PageType::LFPage))) openPopUp(*page);
}

// Decides by itself, without the rules used above. True means the rate page is scheduled after
// PopUpDelayTime, not that it is open; the rated flag is not read again when the delay ends.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    if (isWifi_OR_Data_Availble() && contains(RatingPopInLevels, LvlNo) &&
        engine::prefs::getString("IsRated", "false") == "false") {
        invoke("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

