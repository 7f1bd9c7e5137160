/*
 * Drives the demonstration scenes through button handlers that play the click sound and then
 * change scene, call the ad manager or request a rewarded video. Two things outlive a scene
 * change: the coin balance, kept in the preferences, and `InGameSample::CurrentLvl`, a static that
 * the level list sets and the level and its pop-ups read. Pages report themselves to the ad
 * manager as they start or open, and the pop-ups are reached from the level through their static
 * instances.
 */
#include "screens/sample/SamplePages.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "rewards/CallbacksController.h"
#include "rewards/CoinsAddedPopUp.h"
#include "rewards/RewardVideo.h"
#include "screens/PreLFPage.h"
#include "pagekit/PageTweens.h"

LevelSelectionSample* LevelSelectionSample::instance = nullptr;
UpgradeSample* UpgradeSample::instance = nullptr;
int InGameSample::CurrentLvl = 0;
LevelCompleteSample* LevelCompleteSample::instance = nullptr;
LevelFailSample* LevelFailSample::instance = nullptr;

namespace {

void load(const char* scene) { engine::Engine::current().scenes().loadScene(scene); }
void reload() { engine::Engine::current().scenes().reloadActiveScene(); }
void click() { AudioClipManager::Play(AudioClipManager::MenuSounds::Button); }
// Returns null after logging an error when the manager is absent, for instance when a sample scene
// is run without the start-up scene. Callers test the result, so their button then does nothing
// beyond its click sound.
AdManager* manager() {
    if (!AdManager::instance) platform::log::error("the sample pages need the manager of the start-up scene");
    return AdManager::instance;
}
void report(AdManager::PageType page, int level, int score) {
    if (AdManager* m = manager()) m->RunActions(page, level, score);
}
void showCoins(const engine::Ref<engine::ui::Text>& text) {
    if (text) text->text = sample::coinsText();
}
const glm::vec3 kFromBelow{0.0f, 1000.0f, 0.0f};

}  // namespace

// With nothing saved the balance reads as 100, and reading does not store it. A first
// `addCoins(1000)` therefore saves 1100.
int sample::coins() { return engine::prefs::getInt(kCoinsKey, 100); }
void sample::addCoins(int value) {
    // The saturating sum keeps a balance near the integer limit from wrapping round to a negative
    // number.
    engine::prefs::setInt(kCoinsKey, CallbacksController::SaturatingAdd(coins(), value));
}
std::string sample::coinsText() { return "Coins:" + std::to_string(coins()); }

// ---- Menu

void MenuSample::describe(engine::SchemaBuilder<MenuSample>& s) {
    s.field("CoinsTxt", &MenuSample::CoinsTxt)
        .method("PlayClick", &MenuSample::PlayClick)
        .method("WatchVideo", &MenuSample::WatchVideo)
        .method("LBClick", &MenuSample::LBClick)
        .method("ACHClick", &MenuSample::ACHClick)
        .method("MoreGamesClick", &MenuSample::MoreGamesClick)
        .method("FBShareClick", &MenuSample::FBShareClick)
        .method("SubmitScore", &MenuSample::SubmitScore)
        .method("ShowAd", &MenuSample::ShowAd)
        .method("AdsCheckButtonClick", &MenuSample::AdsCheckButtonClick)
        .method("ReportPage", &MenuSample::ReportPage)
        .method("FBLoginClick", &MenuSample::FBLoginClick)
        .method("ShowRewardVideoAd", &MenuSample::ShowRewardVideoAd);
}

void MenuSample::onStart() {
    showCoins(CoinsTxt);
    // The delayed call finds its target by name, so this string has to match the one registered in
    // `describe`.
    invoke("ReportPage", 2.0f);
}

void MenuSample::ReportPage() { report(AdManager::PageType::Menu, 1, 0); }

void MenuSample::PlayClick() {
    click();
    platform::log::info("PlayClick");
    load("LevelSelectionSample");
}

void MenuSample::WatchVideo() {
    click();
    platform::log::info("---- MenuWatchVideo Click");
    // The callback runs once the video request has an outcome and receives the page as its
    // argument, so it captures nothing. A video that earned no reward leaves the balance and the
    // text untouched.
    requestRewardVideo(*this, [](MenuSample& page, bool rewarded) {
        if (!rewarded) return;
        sample::addCoins(1000);
        // The text is built from the saved balance, so it is refreshed after the coins have been
        // added.
        showCoins(page.CoinsTxt);
        platform::log::info("------ Menu Watched video successfully");
        if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(1000, RewardDescType::WatchVideo);
    });
}

void MenuSample::LBClick() {
    click();
    if (AdManager* m = manager()) m->ShowLeaderBoards();
}
void MenuSample::ACHClick() {
    click();
    if (AdManager* m = manager()) m->ShowAchievements();
}
void MenuSample::MoreGamesClick() {
    click();
    if (AdManager* m = manager()) m->ShowMoreGames();
}
void MenuSample::FBShareClick() {
    click();
    if (AdManager* m = manager()) m->FacebookShare(0);
}
void MenuSample::SubmitScore() {
    click();
    if (AdManager* m = manager()) m->SubmitScore(1000);
}
// The interstitial with its interval: an action report that the documents switch ads for.
void MenuSample::ShowAd() {
    click();
    if (AdManager* m = manager()) m->RunActions(AdManager::Actiontype::Menu_Play, 1, 0);
}
void MenuSample::AdsCheckButtonClick() {
    click();
    load("AdsCheckPage");
}

// ---- Level list and upgrades

LevelSelectionSample::~LevelSelectionSample() {
    // Another object of this type may have registered itself before this one is destroyed. The
    // comparison keeps the old object from clearing the newer one's pointer.
    if (instance == this) instance = nullptr;
}

void LevelSelectionSample::describe(engine::SchemaBuilder<LevelSelectionSample>& s) {
    s.field("CoinsTxt", &LevelSelectionSample::CoinsTxt)
        .method("BackClick", &LevelSelectionSample::BackClick)
        .method("LevelClick", &LevelSelectionSample::LevelClick)
        .method("WatchVideo", &LevelSelectionSample::WatchVideo)
        .method("AddCoins", &LevelSelectionSample::AddCoins);
}

void LevelSelectionSample::onCreate() { instance = this; }

void LevelSelectionSample::onStart() {
    showCoins(CoinsTxt);
    // No level has been picked at this point, so the report carries a fixed level of 1 and a score
    // of 0.
    report(AdManager::PageType::LvlSelection, 1, 0);
}

void LevelSelectionSample::BackClick() {
    click();
    load("MenuSample");
}

void LevelSelectionSample::LevelClick(int LvlIndex) {
    click();
    // Stored before leaving, because this page goes away with its scene. The upgrade scene passes
    // nothing on; the level reads the static when it starts.
    InGameSample::CurrentLvl = LvlIndex;
    load("UpgradeSample");
}

void LevelSelectionSample::WatchVideo() {
    click();
    requestRewardVideo(*this, [](LevelSelectionSample&, bool) {});
}

void LevelSelectionSample::AddCoins(int value) {
    // Saving comes first, since `showCoins` reads the balance back from the preferences instead of
    // taking the new amount.
    sample::addCoins(value);
    showCoins(CoinsTxt);
    platform::log::info("------ Menu Watched video successfully");
}

UpgradeSample::~UpgradeSample() {
    if (instance == this) instance = nullptr;
}

void UpgradeSample::describe(engine::SchemaBuilder<UpgradeSample>& s) {
    s.field("CoinsTxt", &UpgradeSample::CoinsTxt)
        .method("BackClick", &UpgradeSample::BackClick)
        .method("CarClick", &UpgradeSample::CarClick)
        .method("WatchVideo", &UpgradeSample::WatchVideo)
        .method("AddCoins", &UpgradeSample::AddCoins);
}

void UpgradeSample::onCreate() { instance = this; }

void UpgradeSample::onStart() {
    showCoins(CoinsTxt);
    report(AdManager::PageType::Upgrade, 1, 0);
}

void UpgradeSample::BackClick() {
    click();
    load("LevelSelectionSample");
}

// The index is ignored: whichever car is tapped, the same scene opens with the level chosen
// earlier in the list.
void UpgradeSample::CarClick(int /*lvlIndex*/) {
    click();
    load("InGameSample");
}

void UpgradeSample::WatchVideo() {
    click();
    requestRewardVideo(*this, [](UpgradeSample&, bool) {});
}

void UpgradeSample::AddCoins(int value) {
    sample::addCoins(value);
    showCoins(CoinsTxt);
    platform::log::info("------ Menu Watched video successfully");
}

// ---- The sample level

void InGameSample::describe(engine::SchemaBuilder<InGameSample>& s) {
    s.field("LvlNo", &InGameSample::LvlNo)
        .field("LCBtn", &InGameSample::LCBtn)
        .field("LFBtn", &InGameSample::LFBtn)
        .method("EnableBtns", &InGameSample::EnableBtns)
        .method("LCClick", &InGameSample::LCClick)
        .method("LFClick", &InGameSample::LFClick)
        .method("CrashClick", &InGameSample::CrashClick);
}

void InGameSample::onCreate() {
    // Both result buttons start locked, and `EnableBtns` unlocks them three seconds after the
    // level starts. This is done on creation so that they are already locked when `onStart` begins
    // that wait.
    if (LCBtn) LCBtn->interactable = false;
    if (LFBtn) LFBtn->interactable = false;
}

void InGameSample::onStart() {
    // The number is used as it stands, without an offset: a `CurrentLvl` of 3 gives "Level3".
    if (LvlNo) LvlNo->text = "Level" + std::to_string(CurrentLvl);
    report(AdManager::PageType::InGame, CurrentLvl, 0);
    invoke("EnableBtns", 3.0f);
}

void InGameSample::EnableBtns() {
    if (LCBtn) LCBtn->interactable = true;
    if (LFBtn) LFBtn->interactable = true;
}

void InGameSample::LCClick() {
    click();
    // The pop-up is looked up through its static instance, so a scene without one plays the click
    // and stays as it is.
    if (LevelCompleteSample::instance) LevelCompleteSample::instance->Open();
}

void InGameSample::LFClick() {
    click();
    if (LevelFailSample::instance) LevelFailSample::instance->Open();
}

// The pre-fail pop-up, whose closing leads on to the level-fail pop-up.
void InGameSample::CrashClick() {
    click();
    if (PreLFPage::instance) PreLFPage::instance->Open();
}

LevelCompleteSample::~LevelCompleteSample() {
    if (instance == this) instance = nullptr;
}

void LevelCompleteSample::describe(engine::SchemaBuilder<LevelCompleteSample>& s) {
    s.field("PopUp", &LevelCompleteSample::PopUp)
        .field("CoinsTxt", &LevelCompleteSample::CoinsTxt)
        .field("LvlCompleteCoins", &LevelCompleteSample::LvlCompleteCoins)
        .field("score", &LevelCompleteSample::score)
        .method("Open", &LevelCompleteSample::Open)
        .method("Close", &LevelCompleteSample::Close)
        .method("NextBtnClick", &LevelCompleteSample::NextBtnClick)
        .method("RetryBtnClick", &LevelCompleteSample::RetryBtnClick)
        .method("WatchVideoDoubleReward", &LevelCompleteSample::WatchVideoDoubleReward);
}

void LevelCompleteSample::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void LevelCompleteSample::Open() {
    // The pop-up's object is made active before the slide starts and before the page is reported.
    gameObject().setActive(true);
    if (CoinsTxt) CoinsTxt->text = "Reward:" + std::to_string(LvlCompleteCoins);
    page_tweens::slideIn(PopUp, kFromBelow);
    report(AdManager::PageType::LCPage, InGameSample::CurrentLvl, score);
}

void LevelCompleteSample::NextBtnClick() {
    click();
    // The static survives the reload, so the fresh scene picks up the new number: after level 3 it
    // starts as "Level4". The increment has to come before the reload is requested.
    ++InGameSample::CurrentLvl;
    reload();
}

void LevelCompleteSample::RetryBtnClick() {
    click();
    // `CurrentLvl` is left alone, so the reloaded scene plays the same level again.
    reload();
}

void LevelCompleteSample::Close() {
    click();
    load("MenuSample");
}

void LevelCompleteSample::WatchVideoDoubleReward() {
    click();
    requestRewardVideo(*this, [](LevelCompleteSample& page, bool rewarded) {
        if (!rewarded) return;
        // Adding the amount to itself doubles it, with the sum held at the integer limit. Starting
        // from 100, one rewarded video gives 200 and a second would give 400.
        page.LvlCompleteCoins = CallbacksController::SaturatingAdd(page.LvlCompleteCoins, page.LvlCompleteCoins);
        if (page.CoinsTxt) page.CoinsTxt->text = "Reward:" + std::to_string(page.LvlCompleteCoins);
        platform::log::info("------ Menu Watched video successfully");
    });
}

LevelFailSample::~LevelFailSample() {
    if (instance == this) instance = nullptr;
}

void LevelFailSample::describe(engine::SchemaBuilder<LevelFailSample>& s) {
    s.field("PopUp", &LevelFailSample::PopUp)
        .method("Open", &LevelFailSample::Open)
        .method("Close", &LevelFailSample::Close)
        .method("RetryBtnClick", &LevelFailSample::RetryBtnClick);
}

void LevelFailSample::onCreate() {
    instance = this;
    gameObject().setActive(false);
}

void LevelFailSample::Open() {
    gameObject().setActive(true);
    page_tweens::slideIn(PopUp, kFromBelow);
    // The level is reported with a score of 0, as this page has no score field of its own.
    report(AdManager::PageType::LFPage, InGameSample::CurrentLvl, 0);
}

void LevelFailSample::RetryBtnClick() {
    click();
    reload();
}

void LevelFailSample::Close() {
    click();
    load("MenuSample");
}

// ---- Counters

void Session_N_PageNav_CountDisplay::describe(engine::SchemaBuilder<Session_N_PageNav_CountDisplay>& s) {
    s.field("isSessionNavteCount", &Session_N_PageNav_CountDisplay::isSessionNavteCount)
        .field("pageType", &Session_N_PageNav_CountDisplay::pageType)
        .method("ShowCount", &Session_N_PageNav_CountDisplay::ShowCount);
}

void Session_N_PageNav_CountDisplay::onStart() { invoke("ShowCount", 0.5f); }

void Session_N_PageNav_CountDisplay::ShowCount() {
    // The text is expected on the same object as this component; without one there is nothing to
    // fill in.
    auto* text = gameObject().getComponent<engine::ui::Text>();
    if (!text) return;
    if (isSessionNavteCount) {
        // The fallback is 1 here and 0 for the page counts below, so with nothing saved the
        // running session already counts as the first.
        text->text = "SessionCount=" + std::to_string(engine::prefs::getInt("SessionCount", 1));
        return;
    }
    const char* key = nullptr;
    // The scene supplies a plain number, which is cast to the page kind. A kind without a counter
    // listed here, or a number outside the enumeration, returns early and leaves the text as it
    // was.
    switch (static_cast<AdManager::PageType>(pageType)) {
        case AdManager::PageType::Menu: key = "MenuPageNavigationCount"; break;
        case AdManager::PageType::LvlSelection: key = "LevelsPageNavigationCount"; break;
        case AdManager::PageType::Upgrade: key = "UpgradePageNavigationCount"; break;
        default: return;
    }
    // Each case above that does not return sets the key, so it is not null here.
    text->text = "PageNavigationCount=" + std::to_string(engine::prefs::getInt(key, 0));
}

// ---- Ad tests

void AdsCheckSample::describe(engine::SchemaBuilder<AdsCheckSample>& s) {
    s.method("BackClick", &AdsCheckSample::BackClick)
        .method("InterstitialClick", &AdsCheckSample::InterstitialClick)
        .method("RewardedVideoClick", &AdsCheckSample::RewardedVideoClick);
}

void AdsCheckSample::BackClick() {
    click();
    load("MenuSample");
}

void AdsCheckSample::InterstitialClick() {
    click();
    // Sends the level-won action with the current level, which is 0 if no level has been picked
    // since the program started.
    if (AdManager* m = manager()) m->RunActions(AdManager::Actiontype::Lvl_Win, InGameSample::CurrentLvl, 0);
}

void AdsCheckSample::RewardedVideoClick() {
    click();
    requestRewardVideo(*this, [](AdsCheckSample&, bool rewarded) {
        // Both outcomes are announced, so a tester can tell a video closed early from one that
        // paid out. The instance is tested directly, without the error log that `manager()` would
        // write.
        if (AdManager::instance)
            AdManager::instance->ShowToast(rewarded ? "Video watched: reward earned" : "Video closed: no reward");
    });
}

void registerSampleComponents() {
    // Scene data refers to component types by strings like these, so changing one means changing
    // the scenes that use it.
    engine::registerComponent<AdsCheckSample>("AdsCheckSample");
    engine::registerComponent<MenuSample>("MenuSample");
    engine::registerComponent<LevelSelectionSample>("LevelSelectionSample");
    engine::registerComponent<UpgradeSample>("UpgradeSample");
    engine::registerComponent<InGameSample>("InGameSample");
    engine::registerComponent<LevelCompleteSample>("LevelCompleteSample");
    engine::registerComponent<LevelFailSample>("LevelFailSample");
    engine::registerComponent<Session_N_PageNav_CountDisplay>("Session_N_PageNav_CountDisplay");
}
