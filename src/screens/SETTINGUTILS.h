#pragma once

#include <string>

// The player's sound, music, hint and notification switches, stored as 1 (on) or 0 (off); a
// stored value other than 1 reads as off.
class SETTINGUTILS {
public:
    static bool music;
    static bool sound;
    static bool Notification;
    static bool Hint;
    static const std::string musicKEY;
    static const std::string soundKEY;
    static const std::string NotifKey;
    static const std::string HintKEY;

    static void GetSaved_SoundStatus();
    static void GetSaved_MusicStatus();
    static void saveSoundKey();
    static void saveMusicKey();
    // Mutes or unmutes the music, the loop and the effects by the switches.
    static void SetSoundStatus();
    static void GetSaved_HintStatus();
    static void saveHintKey();
    static bool GetSaved_Notificationtatus();
    static void saveNotifytKey();
};
