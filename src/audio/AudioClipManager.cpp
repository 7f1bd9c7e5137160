/*
 * Plays a clip by its index in Sounds. The Play overloads pick a volume and hand over to play(),
 * which does nothing without a live manager or a filled slot, and otherwise sends slot 0 to the
 * music manager and the rest to SoundManager.
 */
#include "audio/AudioClipManager.h"

#include "audio/BGSoundManager.h"
#include "audio/ManagerLookup.h"
#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/SchemaBuilder.h"

AudioClipManager* AudioClipManager::_instance = nullptr;

void AudioClipManager::describe(engine::SchemaBuilder<AudioClipManager>& s) { s.field("Sounds", &AudioClipManager::Sounds); }

AudioClipManager::~AudioClipManager() {
    // Another manager may be cached by now, so the pointer is cleared only when it is this one.
    if (_instance == this) _instance = nullptr;
}

AudioClipManager* AudioClipManager::Instance() {
    // Found in the loaded scenes, never made: without one the game plays nothing.
    return audio_detail::findLive(_instance);
}

bool AudioClipManager::canPlay(int index) const {
    return index >= 0 && static_cast<size_t>(index) < Sounds.size() && Sounds[static_cast<size_t>(index)];
}

void AudioClipManager::play(int slot, float volume) {
    AudioClipManager* manager = Instance();
    if (!manager || !manager->canPlay(slot)) return;
    const auto& clip = manager->Sounds[static_cast<size_t>(slot)];
    // The volume is not used for the music.
    if (slot == 0) BGSoundManager::Instance().PlayAudioClip(clip);
    else SoundManager::Instance().PlayAudioClip(clip, volume);
}

// Slot 6 is quiet only through this overload; LevelFail and CharacterSound are also 6 but play at
// 1.0.
void AudioClipManager::Play(int soundIndex) { play(soundIndex, soundIndex == 6 ? 0.15f : 1.0f); }

void AudioClipManager::Play(MenuSounds menuSound) {
    const bool quiet = menuSound == MenuSounds::LoadingIn || menuSound == MenuSounds::LoadingOut;
    play(static_cast<int>(menuSound), quiet ? 0.6f : 1.0f);
}

void AudioClipManager::Play(InGameSounds soundIndex) {
    play(static_cast<int>(soundIndex), soundIndex == InGameSounds::LevelComplete ? 0.8f : 1.0f);
}

engine::Sequence AudioClipManager::PlaywithDelay(int soundIndex, float delayTime) {
    co_await engine::WaitSeconds(delayTime);
    Play(soundIndex);
}

engine::Sequence AudioClipManager::BGvolumeChanger(float waitTime) {
    co_await engine::WaitSeconds(waitTime);
    // In percent, so full volume, up from the 75 that onCreate sets.
    BGSoundManager::Instance().SetVolume(100);
}
