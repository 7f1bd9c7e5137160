// Page and action reports: which banner, pop-up and interstitial each one brings.

#include <algorithm>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/MenuAdPage.h"
#include "ads/Seams.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "platform/log/Log.h"

namespace {

bool contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int /*score*/) {
    platform::log::error("------- RunActions pageType=" + toString(CurrentPage) + " Currentlevelnumber" +
                         std::to_string(LvlNo));
    switch (CurrentPage) {
        case PageType::Menu:
            IsShowBannerAd = BannerAd_Menu;
            if (IsMenuAdOn == 1 && !IsMenuAdShown && MenuAdTexture) {
                // The banner stays away while the menu ad covers the screen.
                IsForceHideBannerAd = true;
                if (MenuAdPage::instance) MenuAdPage::instance->Open();
                IsMenuAdShown = true;
            } else {
                IsForceHideBannerAd = false;
            }
            invoke("CheckGoogleSignIn", 2.0f);
            break;
        case PageType::LvlSelection:
            IsShowBannerAd = BannerAd_LvlSelection;
            PageNavigateCount = engine::prefs::getInt("LevelsPageNavigationCount", 1);
            engine::prefs::setInt("LevelsPageNavigationCount", ++PageNavigateCount);
            break;
        case PageType::Upgrade:
            IsShowBannerAd = BannerAd_Upgrade;
            PageNavigateCount = engine::prefs::getInt("UpgradePageNavigationCount", 1);
            engine::prefs::setInt("UpgradePageNavigationCount", ++PageNavigateCount);
            break;
        case PageType::InGame:
            IsForceHideBannerAd = false;
            IsShowBannerAd = BannerAd_InGame;
            break;
        case PageType::LCPage:
            CheckAndDisplayRateNSharePopUp(LvlNo);
            CheckAndDisplayLCpopUp(LvlNo);
            IsShowBannerAd = BannerAd_LCPage;
            break;
        case PageType::LFPage:
            CheckAndDisplayLFpopUp(LvlNo);
            IsShowBannerAd = BannerAd_LFPage;
            break;
        case PageType::Pause: IsShowBannerAd = BannerAd_Pause; break;
        case PageType::Settings: IsShowBannerAd = BannerAd_Settings; break;
        case PageType::Store: IsShowBannerAd = BannerAd_Store; break;
        case PageType::Loading: IsShowBannerAd = BannerAd_Loading; break;
    }
    applyBannerDecision();
}

void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int /*score*/) {
    platform::log::error("------- RunActions ActionType=" + toString(CurrentAction) + " Currentlevelnumber" +
                         std::to_string(LvlNo));
    const auto showIf = [this](bool flag) {
        if (flag) ShowAd();
    };
    switch (CurrentAction) {
        case Actiontype::Launch_Ad:
            // Once per run, although the game scene reloads for every level.
            if (Interstitial_Launch_Ad) {
                ShowAd();
                Interstitial_Launch_Ad = false;
            }
            break;
        case Actiontype::Menu_Play: showIf(Interstitial_Menu_Play); break;
        case Actiontype::LvlSelection_Play: showIf(Interstitial_LvlSelection_Play); break;
        case Actiontype::Upgrade_Play: showIf(Interstitial_Upgrade_Play); break;
        case Actiontype::Lvl_Win: showIf(Interstitial_Lvl_Win); break;
        case Actiontype::Lvl_Fail: showIf(Interstitial_Lvl_Fail); break;
        case Actiontype::Pause_Home: showIf(Interstitial_Pause_Home); break;
        case Actiontype::Pause_Click: showIf(Interstitial_Pause_Click); break;
        case Actiontype::LC_Next: break;
    }
}

void AdManager::ShowAd() {
    const float t = static_cast<float>(engine::time::now());
    if (t >= LastAdShownTime + static_cast<float>(AdDelay)) {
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
    const bool online = isWifi_OR_Data_Availble();
    if (online && contains(RatingPopInLevels, LvlNo) && engine::prefs::getString("IsRated", "false") == "false") {
        platform::log::error("---- Check And Display RatePopup before check ratepop");
        openPopUp(PopUpPage::RatePage);
    } else if (online && contains(SharingPopInLevels, LvlNo)) {
        openPopUp(PopUpPage::SharePage);
    }
    return false;
}

void AdManager::CheckAndDisplayLCpopUp(int LvlNo) {
    if (!isWifi_OR_Data_Availble()) return;
    if (contains(GiftPopInLevels, LvlNo)) {
        openPopUp(PopUpPage::GiftBoxPopUp);
        return;
    }
    if (contains(WatchToUnlockPopList_LC, LvlNo) && engine::prefs::getInt("UpgradeSingleItemWatch", 0) == 0)
        openPopUp(PopUpPage::WatchToUnlockPopUp);
}

void AdManager::CheckAndDisplayLFpopUp(int LvlNo) {
    if (!isWifi_OR_Data_Availble()) return;
    if (contains(WatchToUnlockPopList_LF, LvlNo)) openPopUp(PopUpPage::WatchToUnlockPopUp);
}

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
    if (isWifi_OR_Data_Availble() && contains(RatingPopInLevels, LvlNo) &&
        engine::prefs::getString("IsRated", "false") == "false") {
        invoke("ShowRatePopUp", PopUpDelayTime);
        return true;
    }
    return false;
}

