/*
 * Keeps the one current level manager reachable through Instance and moves it into play when
 * InitLevelData runs.
 */
#include "game/GameManager.h"

#include "ads/AdManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/SchemaBuilder.h"

GameManager* GameManager::Instance = nullptr;

namespace {
using GS = GameManager::e_GameState;
// A state added to the enum needs a row here to have a name.
constexpr engine::EnumEntry<GS> kStates[] = {
    {"None", GS::None}, {"GamePlay", GS::GamePlay}, {"LC", GS::LC}, {"LF", GS::LF}, {"PLF", GS::PLF}};
}  // namespace

std::span<const engine::EnumEntry<GameManager::e_GameState>> enumEntries(GameManager::e_GameState) { return kStates; }

GameManager::~GameManager() {
    // A newer manager may have taken Instance over already, so an older one clears it only while
    // it is still its own.
    if (Instance == this) Instance = nullptr;
}

void GameManager::describe(engine::SchemaBuilder<GameManager>& s) {
    s.field("m_GameState", &GameManager::m_GameState).method("InitLevelData", &GameManager::InitLevelData);
}

void GameManager::onCreate() { Instance = this; }

void GameManager::InitLevelData() {
    SelectedLevelNo = StaticVariables::_iSelectedLevel();
    m_GameState = e_GameState::GamePlay;
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::InGame, 1, 0);
}
