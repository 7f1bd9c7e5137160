/*
 * Runs the buttons of the in-play overlay and keeps the static pointer through which the level
 * setup finds it. Retry reloads the active scene at once, while skip hands a callback to a reward
 * video, and that callback advances the level before reloading. The help objects start hidden and
 * the level setup switches them on, so this component has to be created before that setup runs.
 */
#include "game/hud/PlayAreaUIHandler.h"

#include "ads/AdManager.h"
#include "audio/AudioClipManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SchemaBuilder.h"
#include "screens/SettingsPageHandler.h"
#include "engine/ui/Text.h"

PlayAreaUIHandler* PlayAreaUIHandler::_Instance = nullptr;

namespace {

// Made at the first skip and kept for every later one.
const RewardVideoCallback& skipReward() {
    // It captures nothing, so it does not depend on the overlay that asked for the video still
    // existing. The level is advanced before the reload, so the setup that follows reads the new
    // number.
    static const RewardVideoCallback callback = [](bool rewarded) {
        if (!rewarded) return;
        StaticVariables::AdvanceLevel();
        engine::Engine::current().scenes().reloadActiveScene();
    };
    return callback;
}

}  // namespace

PlayAreaUIHandler::~PlayAreaUIHandler() {
    // If another overlay has already taken the pointer, it must survive this one's destruction.
    if (_Instance == this) _Instance = nullptr;
}

void PlayAreaUIHandler::describe(engine::SchemaBuilder<PlayAreaUIHandler>& s) {
    s.field("T_LvlNo", &PlayAreaUIHandler::T_LvlNo)
        .field("G_HelpMain", &PlayAreaUIHandler::G_HelpMain)
        .field("G_Help1", &PlayAreaUIHandler::G_Help1)
        .field("G_Help2", &PlayAreaUIHandler::G_Help2)
        .field("T_HelpText", &PlayAreaUIHandler::T_HelpText)
        .method("RetryClick", &PlayAreaUIHandler::RetryClick)
        .method("SkipBtnClick", &PlayAreaUIHandler::SkipBtnClick)
        .method("SettingsBtnClick", &PlayAreaUIHandler::SettingsBtnClick)
        .method("HideHelp", &PlayAreaUIHandler::HideHelp);
}

void PlayAreaUIHandler::onCreate() {
    _Instance = this;
    HideHelp();
}

void PlayAreaUIHandler::HideHelp() {
    engine::setActive(G_HelpMain, false);
    engine::setActive(G_Help1, false);
    engine::setActive(G_Help2, false);
    b_IsHelpActive = false;
}

void PlayAreaUIHandler::RetryClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    engine::Engine::current().scenes().reloadActiveScene();
}

void PlayAreaUIHandler::SkipBtnClick() {
    AudioClipManager::Play(AudioClipManager::MenuSounds::Button);
    if (AdManager::instance) AdManager::instance->ShowRewardVideoWithCallback(skipReward());
}

void PlayAreaUIHandler::SettingsBtnClick() {
    if (SettingsPageHandler::_Instance) SettingsPageHandler::_Instance->Open(false);
}
