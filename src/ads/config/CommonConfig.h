#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// What the common configuration document sets: the pop-up levels and gift amounts, the
// interstitial and banner tables with the switches derived from them, the master switches, the
// log switch and the promoted games. The manager holds one (its fields are the manager's); the
// reader returns the next one.
struct CommonConfig {
    int IsDebugOn = 1;
    std::vector<int> RatingPopInLevels;
    std::vector<int> SharingPopInLevels;
    std::vector<int> GiftPopInLevels;
    std::vector<int> GiftBoxCoinsList;
    std::vector<int> WatchToUnlockPopList_LC;
    std::vector<int> WatchToUnlockPopList_LF;
    int AdDelay = 90;
    // The document puts the last interstitial AdDelay seconds back, so the first is never held.
    float LastAdShownTime = 0.0f;
    std::array<int, 8> AdInPages{0, 0, 0, 0, 1, 1, 1, 0};
    std::array<int, 10> BannerAdInPages{};
    int IsAdsOn = 0;
    int IsMenuAdOn = 0;
    bool Interstitial_Launch_Ad = false, Interstitial_Menu_Play = false, Interstitial_LvlSelection_Play = false,
         Interstitial_Upgrade_Play = false, Interstitial_Lvl_Win = false, Interstitial_Lvl_Fail = false,
         Interstitial_Pause_Home = false, Interstitial_Pause_Click = false;
    bool BannerAd_Menu = false, BannerAd_LvlSelection = false, BannerAd_Upgrade = false, BannerAd_InGame = false,
         BannerAd_LCPage = false, BannerAd_LFPage = false, BannerAd_Pause = false, BannerAd_Settings = false,
         BannerAd_Store = false, BannerAd_Loading = false;
    std::vector<std::shared_ptr<engine::Texture>> MgImgList;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;

    // The switches from the tables, entry by entry (1 is on).
    void SetInterstitalAdInpages();
    void SetBannerAdInpages();
};
