#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
class Button;
}  // namespace ui
}  // namespace engine

// The framework's demonstration flow: a menu, a level list, an upgrade list, a level with
// complete and fail buttons and their pop-ups, each screen a scene of its own that reports
// itself like the game's pages do. It keeps its own coin balance under "MyCoins".
namespace sample {
inline constexpr const char* kCoinsKey = "MyCoins";
int coins();
void addCoins(int value);
// "Coins:" and the balance, without a space.
std::string coinsText();
}  // namespace sample

class MenuSample : public engine::Component {
public:
    engine::Ref<engine::ui::Text> CoinsTxt;

    void PlayClick();
    void WatchVideo();
    void LBClick();
    void ACHClick();
    void MoreGamesClick();
    void FBShareClick();
    void SubmitScore();
    void ShowAd();
    void AdsCheckButtonClick();
    void ReportPage();
    // Controls for trying the mediation SDK by hand; nothing here answers them.
    void FBLoginClick() {}
    void ShowRewardVideoAd() {}

    static void describe(engine::SchemaBuilder<MenuSample>& s);
    void onStart() override;
};

class LevelSelectionSample : public engine::Component {
public:
    static LevelSelectionSample* instance;
    engine::Ref<engine::ui::Text> CoinsTxt;

    void BackClick();
    void LevelClick(int LvlIndex);
    void WatchVideo();
    void AddCoins(int value);

    ~LevelSelectionSample() override;
    static void describe(engine::SchemaBuilder<LevelSelectionSample>& s);
    void onCreate() override;
    void onStart() override;
};

class UpgradeSample : public engine::Component {
public:
    static UpgradeSample* instance;
    engine::Ref<engine::ui::Text> CoinsTxt;

    void BackClick();
    void CarClick(int lvlIndex);
    void WatchVideo();
    void AddCoins(int value);

    ~UpgradeSample() override;
    static void describe(engine::SchemaBuilder<UpgradeSample>& s);
    void onCreate() override;
    void onStart() override;
};

class InGameSample : public engine::Component {
public:
    // The sample's level: kept in memory across scene loads while the program runs.
    static int CurrentLvl;

    engine::Ref<engine::ui::Text> LvlNo;
    engine::Ref<engine::ui::Button> LCBtn;
    engine::Ref<engine::ui::Button> LFBtn;

    void EnableBtns();
    void LCClick();
    void LFClick();
    void CrashClick();

    static void describe(engine::SchemaBuilder<InGameSample>& s);
    void onCreate() override;
    void onStart() override;
};

class LevelCompleteSample : public Page<LevelCompleteSample> {
public:
    static LevelCompleteSample* instance;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::ui::Text> CoinsTxt;
    int LvlCompleteCoins = 100;
    int score = 0;

    void Open();
    void Close();
    void NextBtnClick();
    void RetryBtnClick();
    void WatchVideoDoubleReward();

    LevelCompleteSample() : Page(instance) {}
    static void describe(engine::SchemaBuilder<LevelCompleteSample>& s);
};

class LevelFailSample : public Page<LevelFailSample> {
public:
    static LevelFailSample* instance;

    engine::Ref<engine::GameObject> PopUp;

    void Open();
    void Close();
    void RetryBtnClick();

    LevelFailSample() : Page(instance) {}
    static void describe(engine::SchemaBuilder<LevelFailSample>& s);
};

// A text that shows the start count or a page's visit count, half a second into its scene.
class Session_N_PageNav_CountDisplay : public engine::Component {
public:
    bool isSessionNavteCount = false;
    // A page kind by its number (0 menu, 1 level list, 2 upgrades, ...).
    int pageType = 0;

    void ShowCount();

    static void describe(engine::SchemaBuilder<Session_N_PageNav_CountDisplay>& s);
    void onStart() override;
};

// The ad test screen: an interstitial request, a rewarded video that says how it ended, and
// the way back.
class AdsCheckSample : public engine::Component {
public:
    void BackClick();
    void InterstitialClick();
    void RewardedVideoClick();

    static void describe(engine::SchemaBuilder<AdsCheckSample>& s);
};

void registerSampleComponents();
