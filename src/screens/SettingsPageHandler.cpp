/*
 * Shows the settings panel, keeps its sound buttons in step with the shared flags in
 * `SETTINGUTILS`, and forwards the privacy and rating buttons to their own handlers. `Open`
 * records where the page was opened from, and `Close` uses that to decide whether the menu comes
 * back. Both the opening and the vibration click go through `SetToggles`, which fetches the saved
 * sound state before drawing, while the sound click changes the flags itself and redraws directly.
 */
#include "screens/SettingsPageHandler.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"
#include "platform/log/Log.h"
#include "screens/LogSystem.h"
#include "screens/MenuPageHandler.h"
#include "screens/SETTINGUTILS.h"
#include "social/RatePage.h"

SettingsPageHandler* SettingsPageHandler::_Instance = nullptr;

namespace {
// Spells the flag out for the log, where `std::to_string` on a bool would print 1 or 0.
const char* trueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void SettingsPageHandler::describe(engine::SchemaBuilder<SettingsPageHandler>& s) {
    s.field("SettingsObj", &SettingsPageHandler::SettingsObj)
        .field("SoundOnBtn", &SettingsPageHandler::SoundOnBtn)
        .field("SoundOffBtn", &SettingsPageHandler::SoundOffBtn)
        .field("T_TotalCoinsTxt", &SettingsPageHandler::T_TotalCoinsTxt)
        .method("Open", &SettingsPageHandler::Open)
        .method("Close", &SettingsPageHandler::Close)
        .method("SoundOnOffClick", &SettingsPageHandler::SoundOnOffClick)
        .method("VibrationOnOffClick", &SettingsPageHandler::VibrationOnOffClick)
        .method("PrivacyBtnClick", &SettingsPageHandler::PrivacyBtnClick)
        .method("RateBtnClick", &SettingsPageHandler::RateBtnClick);
}

void SettingsPageHandler::hideOnCreate() {
    engine::setActive(SettingsObj, false);
}

void SettingsPageHandler::Open(bool FromMenu) {
    // `Close` reads this later, so each opening has to set it afresh.
    IsFromMenu = FromMenu;
    engine::setActive(SettingsObj, true);
    SetToggles();
    if (T_TotalCoinsTxt) T_TotalCoinsTxt->text = std::to_string(StaticVariables::StoreCoins());
    if (AdManager::instance) AdManager::instance->RunActions(AdManager::PageType::Settings, 1, 0);
}

void SettingsPageHandler::SetToggles() {
    // This comes before the log line and the redraw because both read `SETTINGUTILS::sound`.
    SETTINGUTILS::GetSaved_SoundStatus();
    platform::log::error(std::string("settings sound=") + trueFalse(SETTINGUTILS::sound));
    showSoundSwitch();
}

void SettingsPageHandler::showSoundSwitch() {
    // The two buttons get opposite states from one flag, so with sound on the first is shown and
    // the second hidden.
    engine::setActive(SoundOnBtn, SETTINGUTILS::sound);
    engine::setActive(SoundOffBtn, !SETTINGUTILS::sound);
}

void SettingsPageHandler::Close() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    // A page opened with false leaves the menu alone; a missing menu page is skipped and the panel
    // still closes.
    if (IsFromMenu && MenuPageHandler::_Instance) MenuPageHandler::_Instance->BackToMenuPage();
    engine::setActive(SettingsObj, false);
}

void SettingsPageHandler::SoundOnOffClick() {
    LogSystem::Log("Sound OnOff Click");
    // The click starts before the switch: turning sound off cuts it, turning it on lets it play.
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    SoundOnOff();
}

void SettingsPageHandler::SoundOnOff() {
    SETTINGUTILS::sound = !SETTINGUTILS::sound;
    // The save call takes no value, so the flag has to be flipped before it.
    SETTINGUTILS::saveSoundKey();
    SETTINGUTILS::music = !SETTINGUTILS::music;
    SETTINGUTILS::saveMusicKey();
    LogSystem::Log(std::string("sounds=") + trueFalse(SETTINGUTILS::sound));
    showSoundSwitch();
}

void SettingsPageHandler::VibrationOnOffClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    LogSystem::Log("Vibration OnOff Click");
    // The call without an argument reads the setting and the one with an argument writes it. A
    // stored 1 becomes 0, and whatever else is stored becomes 1.
    StaticVariables::VibrationOnOff(StaticVariables::VibrationOnOff() == 1 ? 0 : 1);
    SetToggles();
}

void SettingsPageHandler::PrivacyBtnClick() {
    if (AdManager::instance) AdManager::instance->PrivayPolicyClick();
}

void SettingsPageHandler::RateBtnClick() {
    if (RatePage::instance) RatePage::instance->Open();
}
