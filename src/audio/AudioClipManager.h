#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioClip;
template <class T>
class SchemaBuilder;
}  // namespace engine

// The one way the game plays its clips: by slot number. Slot 0 is the music, every other slot a
// one-shot effect.
class AudioClipManager : public engine::Component {
public:
    enum class MenuSounds { BG, Button, Loading, LoadingIn, LoadingOut, MenuIntro, CharacterSound, VSSound };
    enum class InGameSounds { BG, Button, Shoot, CarIdle, Accelerate, LevelComplete, LevelFail };

    std::vector<std::shared_ptr<engine::AudioClip>> Sounds;

    // The live manager of the loaded scenes, or null.
    static AudioClipManager* Instance();

    static void Play(int soundIndex);
    static void Play(MenuSounds menuSound);
    static void Play(InGameSounds soundIndex);
    engine::Sequence PlaywithDelay(int soundIndex, float delayTime);
    engine::Sequence BGvolumeChanger(float waitTime);
    bool canPlay(int index) const;

    static void describe(engine::SchemaBuilder<AudioClipManager>& s);
    ~AudioClipManager() override;

private:
    static void play(int slot, float volume);
    static AudioClipManager* _instance;
};
