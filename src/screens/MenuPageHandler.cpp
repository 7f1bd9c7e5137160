/*
 * Decides at scene start whether to show the menu or go straight into the level, and answers the
 * menu's buttons. The choice rests on the ad manager's IsFirstTime flag, which is used up when the
 * menu opens, so the following load starts the level unless the flag is set again. Level play is
 * reached through a seam and is skipped when nothing provides it.
 */
#include "screens/MenuPageHandler.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "screens/LevelPlay.h"
#include "screens/SettingsPageHandler.h"

MenuPageHandler* MenuPageHandler::_Instance = nullptr;

MenuPageHandler::~MenuPageHandler() {
    // Clears the shared pointer only while it still points here, so a handler destroyed after a
    // newer one registered does not wipe out the newer one.
    if (_Instance == this) _Instance = nullptr;
}

void MenuPageHandler::describe(engine::SchemaBuilder<MenuPageHandler>& s) {
    s.field("MenuObj", &MenuPageHandler::MenuObj)
        .field("CoinsTxt", &MenuPageHandler::CoinsTxt)
        .method("Open", &MenuPageHandler::Open)
        .method("Close", &MenuPageHandler::Close)
        .method("BackToMenuPage", &MenuPageHandler::BackToMenuPage)
        .method("TapToContinueClick", &MenuPageHandler::TapToContinueClick)
        .method("SettingsBtnClick", &MenuPageHandler::SettingsBtnClick)
        .method("UpgradesBtnClick", &MenuPageHandler::UpgradesBtnClick)
        .method("StoreBtnClick", &MenuPageHandler::StoreBtnClick);
}

void MenuPageHandler::onCreate() {
    _Instance = this;
    if (MenuObj) MenuObj->setActive(false);
}

void MenuPageHandler::onStart() {
    // The first entry of a run (and the way back from a won level's Menu button) shows the
    // menu; every other load of the game scene goes straight into the level.
    if (AdManager::instance && AdManager::instance->IsFirstTime) {
        Open();
        AdManager::instance->IsFirstTime = false;
        return;
    }
    // This path is also taken when there is no ad manager: the menu stays hidden and the level is
    // set up at once.
    if (MenuObj) MenuObj->setActive(false);
    if (LevelPlay* level = engine::Seam<LevelPlay>::get()) level->InitLevelData();
}

void MenuPageHandler::Open() {
    if (MenuObj) MenuObj->setActive(true);
    if (CoinsTxt) CoinsTxt->text = std::to_string(StaticVariables::StoreCoins());
    BackToMenuPage();
}

// Refreshes the balance itself because it can be called without Open, and reports the menu page to
// the ad manager. Open ends here, so opening the menu makes the same report.
void MenuPageHandler::BackToMenuPage() {
    if (CoinsTxt) CoinsTxt->text = std::to_string(StaticVariables::StoreCoins());
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::Menu, 1, 0);
}

void MenuPageHandler::Close() {
    if (MenuObj) MenuObj->setActive(false);
}

void MenuPageHandler::TapToContinueClick() {
    // The level is set up before the menu is hidden. The result is not checked, so the menu closes
    // even when InitLevelData returns false.
    if (LevelPlay* level = engine::Seam<LevelPlay>::get()) level->InitLevelData();
    Close();
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::Actiontype::Menu_Play, 1, 0);
}

void MenuPageHandler::SettingsBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (SettingsPageHandler::_Instance) SettingsPageHandler::_Instance->Open(true);
}
