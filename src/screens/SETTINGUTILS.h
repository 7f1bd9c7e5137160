#pragma once

// The saved sound and music switches, applied to the sound managers.
class SETTINGUTILS {
public:
    static void GetSaved_SoundStatus();
    static void GetSaved_MusicStatus();
};
