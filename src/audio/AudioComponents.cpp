/*
 * Registers the five sound components under names equal to their class names, which tie a
 * component in a scene file to its C++ type.
 */
#include "audio/AudioClipManager.h"
#include "audio/AudioModule.h"
#include "audio/BGSoundManager.h"
#include "audio/SoundManager.h"
#include "engine/core/SchemaBuilder.h"

void registerGameAudioComponents() {
    engine::registerComponent<AudioClipManager>("AudioClipManager");
    engine::registerComponent<SoundManager>("SoundManager");
    engine::registerComponent<PlaySound>("PlaySound");
    engine::registerComponent<BGSoundManager>("BGSoundManager");
    engine::registerComponent<LoopSoundManager>("LoopSoundManager");
}
