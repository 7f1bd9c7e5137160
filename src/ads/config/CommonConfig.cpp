/*
 * Turns the two integer tables into named switches by position: entry i sets the flag at place i
 * of the local pointer list, so the order of that list gives each remote value its meaning.
 */
#include "ads/config/CommonConfig.h"

void CommonConfig::SetInterstitalAdInpages() {
    bool* flags[] = {&Interstitial_Launch_Ad,  &Interstitial_Menu_Play, &Interstitial_LvlSelection_Play,
                     &Interstitial_Upgrade_Play, &Interstitial_Lvl_Win,  &Interstitial_Lvl_Fail,
                     &Interstitial_Pause_Home, &Interstitial_Pause_Click};
    // Values other than 1, such as 2 or -1, switch the page off.
    for (size_t i = 0; i < AdInPages.size(); ++i) *flags[i] = AdInPages[i] == 1;
}

void CommonConfig::SetBannerAdInpages() {
    bool* flags[] = {&BannerAd_Menu,   &BannerAd_LvlSelection, &BannerAd_Upgrade,  &BannerAd_InGame,
                     &BannerAd_LCPage, &BannerAd_LFPage,       &BannerAd_Pause,    &BannerAd_Settings,
                     &BannerAd_Store,  &BannerAd_Loading};
    for (size_t i = 0; i < BannerAdInPages.size(); ++i) *flags[i] = BannerAdInPages[i] == 1;
}
