#include "screens/SETTINGUTILS.h"

// The sound managers arrive with the audio pages; until then there is nothing to switch.
void SETTINGUTILS::GetSaved_SoundStatus() {}
void SETTINGUTILS::GetSaved_MusicStatus() {}
