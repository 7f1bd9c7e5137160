/*
 * Keeps the player's switches in static fields and copies them to and from the stored preferences.
 * Callers change a field and then call its save method. Loading or saving sound or music also
 * applies the mute state to the audio managers, while hints and notifications are only stored.
 */
#include "screens/SETTINGUTILS.h"

#include "audio/BGSoundManager.h"
#include "audio/SoundManager.h"
#include "engine/core/Prefs.h"

// These values hold only until the matching load method has run.
bool SETTINGUTILS::music = false;
bool SETTINGUTILS::sound = false;
bool SETTINGUTILS::Notification = false;
bool SETTINGUTILS::Hint = false;
const std::string SETTINGUTILS::musicKEY = "mkey";
const std::string SETTINGUTILS::soundKEY = "skey";
const std::string SETTINGUTILS::NotifKey = "NotifKey";
const std::string SETTINGUTILS::HintKEY = "Hintkey";

namespace prefs = engine::prefs;

void SETTINGUTILS::GetSaved_SoundStatus() {
    // On first use the switch defaults to on and is written out, so the key exists from then on.
    if (!prefs::hasKey(soundKEY)) {
        sound = true;
        saveSoundKey();
    } else {
        sound = prefs::getInt(soundKEY, 1) == 1;
    }
    SetSoundStatus();
}

void SETTINGUTILS::GetSaved_MusicStatus() {
    if (!prefs::hasKey(musicKEY)) {
        music = true;
        saveMusicKey();
    } else {
        music = prefs::getInt(musicKEY, 1) == 1;
    }
    SetSoundStatus();
}

void SETTINGUTILS::saveSoundKey() {
    prefs::setInt(soundKEY, sound ? 1 : 0);
    SetSoundStatus();
}

void SETTINGUTILS::saveMusicKey() {
    prefs::setInt(musicKEY, music ? 1 : 0);
    SetSoundStatus();
}

// Both switches are applied whichever one changed. One that has not been loaded yet still holds
// false, which mutes its players.
void SETTINGUTILS::SetSoundStatus() {
    BGSoundManager::Instance().IsMute(!music);
    LoopSoundManager::Instance().IsMute(!sound);
    SoundManager::Instance().IsMute(!sound);
}

// A missing key reads as on, but unlike sound and music nothing is written back.
void SETTINGUTILS::GetSaved_HintStatus() { Hint = prefs::getInt(HintKEY, 1) == 1; }
void SETTINGUTILS::saveHintKey() { prefs::setInt(HintKEY, Hint ? 1 : 0); }

bool SETTINGUTILS::GetSaved_Notificationtatus() {
    Notification = prefs::getInt(NotifKey, 1) == 1;
    return Notification;
}

void SETTINGUTILS::saveNotifytKey() { prefs::setInt(NotifKey, Notification ? 1 : 0); }
