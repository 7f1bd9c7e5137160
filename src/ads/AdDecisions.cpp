/*
 * Works out which banners, pop-ups and interstitials a page or action calls for, from the common
 * configuration and the state passed in. decidePage collects the answers of the pop-up functions
 * into one PageDecision, decideAction looks up the switch for an action, and interstitialDue
 * checks the waiting time. Nothing is shown or stored here: results depend on the arguments alone,
 * and acting on them is up to the caller.
 */
#include "ads/AdDecisions.h"

#include <algorithm>

namespace {

// An empty list matches no level, which turns its pop-up off.
bool contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

// Rating goes before sharing, and at most one is returned. If level 5 is in both lists, an unrated
// player gets RatePage and one who has rated gets SharePage. Offline there is neither.
std::optional<PopUpPage> rateOrSharePopUp(const CommonConfig& m, int level, const PageReportState& state) {
    if (!state.online) return std::nullopt;
    if (contains(m.RatingPopInLevels, level) && !state.rated) return PopUpPage::RatePage;
    if (contains(m.SharingPopInLevels, level)) return PopUpPage::SharePage;
    return std::nullopt;
}

// The gift box wins when a level is in both lists, and having watched the unlock video does not
// hold it back.
std::optional<PopUpPage> levelCompletePopUp(const CommonConfig& m, int level, const PageReportState& state) {
    if (!state.online) return std::nullopt;
    if (contains(m.GiftPopInLevels, level)) return PopUpPage::GiftBoxPopUp;
    if (contains(m.WatchToUnlockPopList_LC, level) && !state.unlockItemWatched) return PopUpPage::WatchToUnlockPopUp;
    return std::nullopt;
}

std::optional<PopUpPage> levelFailPopUp(const CommonConfig& m, int level, const PageReportState& state) {
    if (state.online && contains(m.WatchToUnlockPopList_LF, level)) return PopUpPage::WatchToUnlockPopUp;
    return std::nullopt;
}

PageDecision decidePage(const CommonConfig& m, AdManager::PageType page, int level, const PageReportState& state) {
    using Page = AdManager::PageType;
    PageDecision d;
    const auto popUp = [&d](std::optional<PopUpPage> p) {
        if (p) d.popUps.push_back(*p);
    };
    switch (page) {
        case Page::Menu:
            d.showBanner = m.BannerAd_Menu;
            // The banner stays away while the menu ad covers the screen.
            d.openMenuAd = m.IsMenuAdOn == 1 && !state.menuAdShown && state.menuAdReady;
            // showBanner keeps its configured value, so a caller must let forceHideBanner override
            // it.
            d.forceHideBanner = d.openMenuAd;
            break;
        case Page::LvlSelection:
            d.showBanner = m.BannerAd_LvlSelection;
            // Only this page and Upgrade name a counter; the others leave the key at its default.
            d.navigationCountKey = "LevelsPageNavigationCount";
            break;
        case Page::Upgrade:
            d.showBanner = m.BannerAd_Upgrade;
            d.navigationCountKey = "UpgradePageNavigationCount";
            break;
        case Page::InGame:
            d.forceHideBanner = false;
            d.showBanner = m.BannerAd_InGame;
            break;
        case Page::LCPage:
            // Two pop-ups can be queued, in this order. An unrated player online at level 5,
            // listed for both rating and gifts, gets RatePage and then GiftBoxPopUp.
            popUp(rateOrSharePopUp(m, level, state));
            popUp(levelCompletePopUp(m, level, state));
            d.showBanner = m.BannerAd_LCPage;
            break;
        case Page::LFPage:
            popUp(levelFailPopUp(m, level, state));
            d.showBanner = m.BannerAd_LFPage;
            break;
        case Page::Pause: d.showBanner = m.BannerAd_Pause; break;
        case Page::Settings: d.showBanner = m.BannerAd_Settings; break;
        case Page::Store: d.showBanner = m.BannerAd_Store; break;
        case Page::Loading: d.showBanner = m.BannerAd_Loading; break;
    }
    return d;
}

ActionDecision decideAction(const CommonConfig& m, AdManager::Actiontype action) {
    using Action = AdManager::Actiontype;
    switch (action) {
        // Once per run, although the game scene reloads for every level.
        case Action::Launch_Ad: return {m.Interstitial_Launch_Ad, m.Interstitial_Launch_Ad};
        case Action::Menu_Play: return {m.Interstitial_Menu_Play, false};
        case Action::LvlSelection_Play: return {m.Interstitial_LvlSelection_Play, false};
        case Action::Upgrade_Play: return {m.Interstitial_Upgrade_Play, false};
        case Action::Lvl_Win: return {m.Interstitial_Lvl_Win, false};
        case Action::Lvl_Fail: return {m.Interstitial_Lvl_Fail, false};
        case Action::Pause_Home: return {m.Interstitial_Pause_Home, false};
        case Action::Pause_Click: return {m.Interstitial_Pause_Click, false};
        // Has no switch of its own here and gets the default decision below.
        case Action::LC_Next: break;
    }
    return {};
}

// The limit itself counts as due: last shown at 100 with a delay of 30, 129.5 is too early and 130
// is enough. The times and the delay must share one unit.
bool interstitialDue(float now, float lastShown, int adDelay) { return now >= lastShown + static_cast<float>(adDelay); }
