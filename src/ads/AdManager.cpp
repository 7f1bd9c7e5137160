/*
 * Gives the manager's enums their text names, describes its fields and methods to the engine by
 * name, and keeps the rotation indexes for ads. The page and action names end up in the log lines
 * of RunActions, while the other enums are offered as name and value tables. The shared instance
 * pointer is defined here and given up by the destructor; onCreate sets it. SetInitialAdIndex runs
 * from onStart and puts the rotation in its starting state, from which setNextVideoAdIndex steps
 * through the video list.
 */
#include "ads/AdManager.h"

#include "ads/Seams.h"

#include "engine/core/SchemaBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"

// Null until a manager's onCreate has run, and null again once that manager is destroyed.
AdManager* AdManager::instance = nullptr;

namespace {

using GC = AdManager::GameCategory;
// Each entry pairs a name with its value, so the order of entries here does not have to follow the
// enum.
constexpr engine::EnumEntry<GC> kCategories[] = {
    {"Driving", GC::Driving}, {"Simulation", GC::Simulation}, {"Action", GC::Action}, {"Racing", GC::Racing},
    {"Casual", GC::Casual},   {"Tapping", GC::Tapping},       {"Match3", GC::Match3}, {"Other", GC::Other}};

using AT = AdManager::Ad_Type;
constexpr engine::EnumEntry<AT> kAdTypes[] = {
    {"Admob", AT::Admob}, {"Mediation", AT::Mediation}, {"EngineAds", AT::EngineAds}, {"FB", AT::FB}};

// Looked up by position, so the order must match PageType exactly: LFPage has the value 5 and
// finds the sixth name. An enumerator added in the middle without its name here would shift the
// names after it.
constexpr const char* kPageNames[] = {"Menu",   "LvlSelection", "Upgrade",  "InGame", "LCPage",
                                      "LFPage", "Pause",        "Settings", "Store",  "Loading"};
// Also positional, in the order of Actiontype, from Launch_Ad at 0 to Pause_Click at 8.
constexpr const char* kActionNames[] = {"Launch_Ad", "Menu_Play",  "LvlSelection_Play",
                                        "Upgrade_Play", "Lvl_Win", "Lvl_Fail",
                                        "Pause_Home",   "LC_Next", "Pause_Click"};

constexpr engine::EnumEntry<RewardType> kRewardTypes[] = {
    {"WelcomeGift", RewardType::WelcomeGift}, {"Coins", RewardType::Coins},
    {"DoubleCoins", RewardType::DoubleCoins}, {"Resume", RewardType::Resume},
    {"WatchVideoAgain", RewardType::WatchVideoAgain}, {"Gift", RewardType::Gift}};

// N comes from the array itself, so the bound follows the table when names are added. A value
// outside it is returned as its number: 12 gives "12" and -1 gives "-1".
template <size_t N>
std::string nameOf(const char* const (&names)[N], int value) {
    // The sign is tested before the cast, since a negative value turned into size_t would become a
    // huge one.
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : std::to_string(value);
}

}  // namespace

// The unnamed argument only selects the overload; its value is not read. The span points into a
// constant table that lives as long as the program, so callers may keep it.
std::span<const engine::EnumEntry<AdManager::GameCategory>> enumEntries(AdManager::GameCategory) { return kCategories; }
std::span<const engine::EnumEntry<AdManager::Ad_Type>> enumEntries(AdManager::Ad_Type) { return kAdTypes; }
std::string toString(AdManager::PageType page) { return nameOf(kPageNames, static_cast<int>(page)); }
std::string toString(AdManager::Actiontype action) { return nameOf(kActionNames, static_cast<int>(action)); }
std::span<const engine::EnumEntry<RewardType>> enumEntries(RewardType) { return kRewardTypes; }

std::string_view toString(PopUpPage page) {
    switch (page) {
        case PopUpPage::RatePage: return "RatePage";
        case PopUpPage::SharePage: return "SharePage";
        case PopUpPage::GiftBoxPopUp: return "GiftBoxPopUp";
        case PopUpPage::WatchToUnlockPopUp: return "WatchToUnlockPopUp";
    }
    // Reached only by a value that is none of the named pages, such as one cast from a number.
    return "?";
}

AdManager::~AdManager() {
    // If a newer manager has already taken over the pointer in its onCreate, destroying the older
    // one must not clear it.
    if (instance == this) instance = nullptr;
}

// The strings are separate from the C++ names, so renaming a member does not rename its entry.
// RunActions and CheckAndDisplayPopUp pass "CheckGoogleSignIn" and "ShowRatePopUp" to invoke as
// text, which the compiler cannot check against the methods listed here.
void AdManager::describe(engine::SchemaBuilder<AdManager>& s) {
    s.field("Loading", &AdManager::Loading)
        .field("Game_Category", &AdManager::Game_Category)
        .field("LoadingTxt", &AdManager::LoadingTxt)
        .field("LoadingBar", &AdManager::LoadingBar)
        .field("ParticlesCamera", &AdManager::ParticlesCamera)
        .field("Upgrades_N_Camera", &AdManager::Upgrades_N_Camera)
        .field("IsDebugOn", &AdManager::IsDebugOn)
        .field("menuAdDelay", &AdManager::menuAdDelay)
        .field("AllCommonUrl", &AdManager::AllCommonUrl)
        .field("RatingPopInLevels", &AdManager::RatingPopInLevels)
        .field("SharingPopInLevels", &AdManager::SharingPopInLevels)
        .field("GiftPopInLevels", &AdManager::GiftPopInLevels)
        .field("PopUpDelayTime", &AdManager::PopUpDelayTime)
        .field("WelcomeGiftReward", &AdManager::WelcomeGiftReward)
        .field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo)
        .field("AdInPages", &AdManager::AdInPages)
        .field("BannerAdInPages", &AdManager::BannerAdInPages)
        .field("RotationAdsList", &AdManager::RotationAdsList)
        .field("RotationVideoAdsList", &AdManager::RotationVideoAdsList)
        .field("RotationBannerAdsList", &AdManager::RotationBannerAdsList)
        .field("AdDelay", &AdManager::AdDelay)
        .field("VideoRewardCoins", &AdManager::VideoRewardCoins)
        .field("Interstitial_Launch_Ad", &AdManager::Interstitial_Launch_Ad)
        .field("Interstitial_Menu_Play", &AdManager::Interstitial_Menu_Play)
        .field("Interstitial_LvlSelection_Play", &AdManager::Interstitial_LvlSelection_Play)
        .field("Interstitial_Upgrade_Play", &AdManager::Interstitial_Upgrade_Play)
        .field("Interstitial_Lvl_Win", &AdManager::Interstitial_Lvl_Win)
        .field("Interstitial_Lvl_Fail", &AdManager::Interstitial_Lvl_Fail)
        .field("Interstitial_Pause_Home", &AdManager::Interstitial_Pause_Home)
        .field("Interstitial_Pause_Click", &AdManager::Interstitial_Pause_Click)
        .field("BannerAd_Menu", &AdManager::BannerAd_Menu)
        .field("BannerAd_LvlSelection", &AdManager::BannerAd_LvlSelection)
        .field("BannerAd_Upgrade", &AdManager::BannerAd_Upgrade)
        .field("BannerAd_InGame", &AdManager::BannerAd_InGame)
        .field("BannerAd_LCPage", &AdManager::BannerAd_LCPage)
        .field("BannerAd_LFPage", &AdManager::BannerAd_LFPage)
        .field("BannerAd_Pause", &AdManager::BannerAd_Pause)
        .field("BannerAd_Settings", &AdManager::BannerAd_Settings)
        .field("BannerAd_Store", &AdManager::BannerAd_Store)
        .field("BannerAd_Loading", &AdManager::BannerAd_Loading)
        .field("VideoRewardType", &AdManager::VideoRewardType)
        .field("PopUpDelayTime", &AdManager::PopUpDelayTime)
        .method("LoadFirstScene", &AdManager::LoadFirstScene)
        .method("CheckGoogleSignIn", &AdManager::CheckGoogleSignIn)
        .method("ShowRatePopUp", &AdManager::ShowRatePopUp)
        .method("ShowMoreGames", &AdManager::ShowMoreGames)
        .method("PrivayPolicyClick", &AdManager::PrivayPolicyClick)
        .method("hideBannerAd", &AdManager::hideBannerAd)
        .method("EnableParticlesCamera", &AdManager::EnableParticlesCamera)
        .method("DisableParticlesCamera", &AdManager::DisableParticlesCamera)
        .method("setNextVideoAdIndex", &AdManager::setNextVideoAdIndex);
}

// Steps to the next entry of the video list and wraps at its end: with three entries the index
// goes 0, 1, 2, 0. The check count keeps growing until SetInitialAdIndex resets it.
void AdManager::setNextVideoAdIndex() {
    ++RotationVideoAdCheckCount;
    ++AdIndexAtVideoRAdsList;
    // Testing with >= also brings the index back to 0 when the list is empty or has become shorter
    // than the index.
    if (AdIndexAtVideoRAdsList >= static_cast<int>(RotationVideoAdsList.size())) AdIndexAtVideoRAdsList = 0;
}

void AdManager::SetInitialAdIndex() {
    AdIndexAtRBannerAdsList = 0;
    AdIndexAtRAdsList = 0;
    AdIndexAtVideoRAdsList = 0;
    RotationAdCheckCount = 0;
    RotationVideoAdCheckCount = 0;
    // Must follow the resets, which would otherwise undo the step. With the default three entries
    // the video index therefore starts at 1 and its check count at 1; a list of one entry wraps
    // back to 0.
    setNextVideoAdIndex();
}
