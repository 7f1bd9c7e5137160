#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Schema.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Scene;
class Texture;
enum class LoadSceneMode;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

#include "ads/RewardTypes.h"
#include "ads/config/CommonConfig.h"

enum class PopUpPage;
struct PageReportState;

// The persistent manager: start-up and scene loading, and the hub every page and action reports
// to. It lives in the start-up scene and survives every scene load. The common document's
// values are its CommonConfig.
class AdManager : public engine::Component, public CommonConfig {
public:
    enum class GameCategory { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
    enum class PageType { Menu, LvlSelection, Upgrade, InGame, LCPage, LFPage, Pause, Settings, Store, Loading };
    enum class Actiontype {
        Launch_Ad,
        Menu_Play,
        LvlSelection_Play,
        Upgrade_Play,
        Lvl_Win,
        Lvl_Fail,
        Pause_Home,
        LC_Next,
        Pause_Click
    };
    enum class Ad_Type { Admob, Mediation, EngineAds, FB };

    static AdManager* instance;

    // Start-up and loading.
    engine::Ref<engine::GameObject> Loading;
    GameCategory Game_Category = GameCategory::Casual;
    engine::Ref<engine::ui::Text> LoadingTxt;
    engine::Ref<engine::ui::Image> LoadingBar;
    engine::Ref<engine::GameObject> ParticlesCamera;
    engine::Ref<engine::GameObject> Upgrades_N_Camera;
    std::string MenuAdUrl;
    bool IsMenuLoaded = false;
    bool IsFirstTime = false;
    int SessionCount = 0;

    // Configuration and dispatch.
    float menuAdDelay = 1.0f;
    std::string AllCommonUrl;
    float PopUpDelayTime = 1.0f;
    int PageNavigateCount = 0;
    int AdIndexAtRAdsList = 0;
    int AdIndexAtVideoRAdsList = 0;
    int AdIndexAtRBannerAdsList = 0;
    int WelcomeGiftReward = 0;
    int RewardToWatchAnotherVideo = 0;
    std::vector<Ad_Type> RotationAdsList{Ad_Type::Admob, Ad_Type::Mediation, Ad_Type::EngineAds};
    std::vector<Ad_Type> RotationVideoAdsList{Ad_Type::Admob, Ad_Type::Mediation, Ad_Type::EngineAds};
    std::vector<int> RotationBannerAdsList{1, 2, 3};
    int VideoRewardCoins = 0;
    std::shared_ptr<engine::Texture> MenuAdTexture;
    std::shared_ptr<engine::Texture> ExitAdTexture;
    std::string MenuAdImgLink, MenuAdLinkTo, ExitAdImgLink, ExitAdLinkTo;
    bool IsMenuAdShown = false;
    bool IsForceHideBannerAd = false;
    bool IsShowBannerAd = false;
    int RotationAdCheckCount = 0;
    int RotationVideoAdCheckCount = 0;
    RewardVideoCallback RewardSuccessEvent;
    // The kind of reward a video shown without a result handler of its own stands for.
    RewardType VideoRewardType = RewardType::Coins;

    ~AdManager() override;

    // Start-up.
    void InitValues();
    void SetInitialAdIndex();
    void LoadFirstScene();
    engine::Sequence OpenMenuScene(float waitTime, bool IsFromXml);
    engine::Sequence LoadScene();
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void EnableParticlesCamera();
    void DisableParticlesCamera();

    // Reports from pages and player actions.
    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);
    // The interstitial, at most once every AdDelay seconds.
    void ShowAd();
    void RequestAd();
    void CheckNShowBannerAd();
    void hideBannerAd();
    bool CheckAndDisplayRateNSharePopUp(int LvlNo);
    void CheckAndDisplayLCpopUp(int LvlNo);
    void CheckAndDisplayLFpopUp(int LvlNo);
    bool CheckAndDisplayPopUp(int LvlNo);
    // The network is reachable through mobile data or a local network.
    bool isWifi_OR_Data_Availble() const;
    void setNextVideoAdIndex();
    // Hooks that do nothing in this game.
    void CheckGoogleSignIn() {}
    void CheckNDisplayReopenPopups() {}
    void RequestRewardVideo() {}
    void setNextInterstitialAdIndex() {}
    void setNextBannerAdIndex() {}

    // Rewarded video and links.
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    // The result of the video that just closed (from the bridge).
    void VideoWatchedSuccessfully(bool isRewarded);
    void ShowToast(const std::string& msg);
    void PrivayPolicyClick();

    // The address of the promotion document for a category, or null outside the table.
    static const char* PromotionPath(GameCategory category);

    static void describe(engine::SchemaBuilder<AdManager>& s);

    // ---- Social and sharing entry points, the delayed credit and the rate and share page
    // openers (AdManagerSocial.cpp).
    // Credits `coins` after `waitTime` seconds; start it on the manager so that it outlives the
    // page that asked for it.
    engine::Sequence AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    void FacebookShare(int rewardCoins);
    void ShareIT();
    void YoutubeSubscribe(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void FBLike(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowMoreGames();
    void ShowSocialBtns();
    void HideSocialBtns();
    // Leaderboards and achievements: hooks with nothing behind them in this game.
    void ShowLeaderBoards() {}
    void ShowAchievements() {}
    void SubmitScore(int /*score*/) {}
    void UnlockAchievements(int /*LvlNo*/) {}
    // ---- End of the social and sharing entry points.

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    void applyBannerDecision();
    void openPopUp(PopUpPage page);
    // What a page report reads of the network, the store and the menu ad.
    PageReportState pageReportState(PageType page) const;
    int sceneLoadedSubscription_ = 0;
};

std::span<const engine::EnumEntry<AdManager::GameCategory>> enumEntries(AdManager::GameCategory);
std::span<const engine::EnumEntry<AdManager::Ad_Type>> enumEntries(AdManager::Ad_Type);
std::string toString(AdManager::PageType page);
std::string toString(AdManager::Actiontype action);
std::span<const engine::EnumEntry<RewardType>> enumEntries(RewardType);
