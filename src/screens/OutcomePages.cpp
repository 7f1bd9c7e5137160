/*
 * Runs the pages shown after a won and a lost level. The won page pays the coins as it opens, then
 * a sequence works out the stars, stores a better result and reveals them one by one. Its buttons
 * change the stored level or the menu flag before reloading the scene, which is how the choice
 * reaches the next load. The lost page takes its reason from the game manager and retries by the
 * same reload.
 */
#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "screens/EndOfRoadHandler.h"
#include "screens/LevelCompleteHandler.h"
#include "screens/LevelFailHandler.h"

LevelCompleteHandler* LevelCompleteHandler::_Instance = nullptr;
LevelFailHandler* LevelFailHandler::_Instance = nullptr;

LevelCompleteHandler::~LevelCompleteHandler() {
    // The check keeps a late destruction from clearing the pointer of a newer page.
    if (_Instance == this) _Instance = nullptr;
}

void LevelCompleteHandler::describe(engine::SchemaBuilder<LevelCompleteHandler>& s) {
    s.field("LCObj", &LevelCompleteHandler::LCObj)
        .field("PlayerParticles", &LevelCompleteHandler::PlayerParticles)
        .field("CoinsTxt", &LevelCompleteHandler::CoinsTxt)
        .field("TotalCoinsTxt", &LevelCompleteHandler::TotalCoinsTxt)
        .field("FillStars", &LevelCompleteHandler::FillStars)
        .method("Open", &LevelCompleteHandler::Open)
        .method("Close", &LevelCompleteHandler::Close)
        .method("RetryClick", &LevelCompleteHandler::RetryClick)
        .method("NextClick", &LevelCompleteHandler::NextClick)
        .method("MenuBtnClick", &LevelCompleteHandler::MenuBtnClick)
        .method("WatchVideoBtnClick", &LevelCompleteHandler::WatchVideoBtnClick);
}

void LevelCompleteHandler::onCreate() {
    _Instance = this;
    engine::setActive(LCObj, false);
}

// Every call adds the reward to the store, so it should be called once for each win.
void LevelCompleteHandler::Open() {
    AudioClipManager::Play(2);
    engine::setActive(LCObj, true);
    // The stars start hidden because ShowAnim only ever switches them on.
    for (const auto& star : FillStars) engine::setActive(star, false);
    const int level = StaticVariables::_iSelectedLevel();
    // Stays null without a game manager, which makes the reward 0. Levels count from 1 and the
    // table from 0, so level 3 is paid from index 2.
    const std::vector<int>* rewards = GameManager::Instance ? &GameManager::Instance->LvlRewards : nullptr;
    // The reward table is expected to cover every level; a level beyond it earns nothing.
    const int reward = rewards && level >= 1 && level <= static_cast<int>(rewards->size())
                           ? (*rewards)[static_cast<size_t>(level - 1)]
                           : 0;
    if (CoinsTxt) CoinsTxt->text = std::to_string(reward);
    // The total shown is the balance this call returns, so it already includes the reward.
    const int balance = StaticVariables::AddStoreCoins(reward);
    if (TotalCoinsTxt) TotalCoinsTxt->text = std::to_string(balance);
    startSequence(ShowAnim());
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::LCPage, level, 0);
}

// The result is stored before the longer waits, so leaving the page during the reveal does not
// lose it. The first star follows 0.6 seconds after that and the others come 0.2 seconds apart.
engine::Sequence LevelCompleteHandler::ShowAnim() {
    co_await engine::WaitSeconds(0);
    starPercent = GameManager::Instance ? GameManager::Instance->Percentage : 0;
    // Only exactly 100 gives three stars: 99 gives two, and so does a missing game manager, where
    // the percentage reads as 0.
    starCount = starPercent == 100 ? 3 : 2;
    const int level = StaticVariables::_iSelectedLevel();
    // Only an improvement is written, so a replay worth two stars leaves an earlier three in
    // place.
    if (starCount > StaticVariables::BestStars(level)) StaticVariables::BestStars(level, starCount);
    co_await engine::WaitSeconds(0.6);
    // The second limit guards the indexing when the scene lists fewer star objects than were
    // earned.
    for (int i = 0; i < starCount && i < static_cast<int>(FillStars.size()); ++i) {
        engine::setActive(FillStars[static_cast<size_t>(i)], true);
        co_await engine::WaitSeconds(0.2);
    }
}

void LevelCompleteHandler::Close() { engine::setActive(LCObj, false); }

// The selected level is not touched, so the reload leads back to the same one.
void LevelCompleteHandler::RetryClick() { engine::Engine::current().scenes().reloadActiveScene(); }

// With 20 levels available, level 19 advances, while level 20 swaps this page for the end page and
// returns without a reload. If no end page exists, level 20 takes the ordinary path too.
void LevelCompleteHandler::NextClick() {
    // Past the last level there is nowhere to advance to: the end of the road says so.
    if (StaticVariables::_iSelectedLevel() >= StaticVariables::LevelsAvailable() && EndOfRoadHandler::_Instance) {
        Close();
        EndOfRoadHandler::_Instance->Open();
        return;
    }
    StaticVariables::AdvanceLevel();
    engine::Engine::current().scenes().reloadActiveScene();
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::Actiontype::LC_Next, 1, 0);
}

void LevelCompleteHandler::MenuBtnClick() {
    // Must be set before the reload: MenuPageHandler::onStart reads the flag and shows the menu
    // instead of starting the level.
    if (AdManager::instance) AdManager::instance->IsFirstTime = true;
    engine::Engine::current().scenes().reloadActiveScene();
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::Actiontype::Pause_Home, 1, 0);
}

LevelFailHandler::~LevelFailHandler() {
    if (_Instance == this) _Instance = nullptr;
}

void LevelFailHandler::describe(engine::SchemaBuilder<LevelFailHandler>& s) {
    s.field("LFObj", &LevelFailHandler::LFObj)
        .field("T_Reason", &LevelFailHandler::T_Reason)
        .method("Open", &LevelFailHandler::Open)
        .method("Close", &LevelFailHandler::Close)
        .method("RetryClick", &LevelFailHandler::RetryClick);
}

void LevelFailHandler::onCreate() {
    _Instance = this;
    engine::setActive(LFObj, false);
    // The scene's own wording is saved before Open can overwrite it, so a loss by wrong drops can
    // show it again after a stuck one.
    if (T_Reason) WrongDropsReason = T_Reason->text;
}

void LevelFailHandler::Open() {
    engine::setActive(LFObj, true);
    if (T_Reason) {
        // Without a game manager the loss counts as one by wrong drops.
        const bool stuck = GameManager::Instance &&
                           GameManager::Instance->m_LossReason == GameManager::e_LossReason::Stuck;
        T_Reason->text = stuck ? kStuckReason : WrongDropsReason;
    }
    AudioClipManager::Play(3);
    if (AdManager::instance)
        AdManager::instance->RunActions(AdManager::PageType::LFPage, StaticVariables::_iSelectedLevel(), 0);
}

void LevelFailHandler::Close() { engine::setActive(LFObj, false); }

void LevelFailHandler::RetryClick() { engine::Engine::current().scenes().reloadActiveScene(); }
