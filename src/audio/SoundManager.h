#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
template <class T>
class SchemaBuilder;
}  // namespace engine

class PlaySound;

// One-shot effects on a pool of sources that only grows; mute and volume go to every source.
class SoundManager : public engine::Component {
public:
    using MuteDelegate = std::function<void(bool)>;
    using SetVolumeDelegate = std::function<void(float)>;

    engine::Ref<engine::GameObject> CustomAudioSourcePrefab;
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    std::vector<engine::Ref<PlaySound>> AudioSources;

    // Finds the manager in the loaded scenes, or makes one.
    static SoundManager& Instance();

    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlayAudioClip(int clipNo);
    void PlayAudioClip(const engine::Ref<engine::GameObject>& customAudioSourcePrefab,
                       const std::shared_ptr<engine::AudioClip>& clip);
    void PlayAudioClip(const engine::Ref<engine::GameObject>& customAudioSourcePrefab, int clipNo);
    bool IsMute() const { return isMute_; }
    void IsMute(bool mute);
    void SetVolume(float percent);
    PlaySound& CreateAudioSource();

    // Static events; the returned id removes the handler again.
    static int AddMuteHandler(MuteDelegate handler);
    static void RemoveMuteHandler(int id);
    static int AddSetVolumeHandler(SetVolumeDelegate handler);
    static void RemoveSetVolumeHandler(int id);

    static void describe(engine::SchemaBuilder<SoundManager>& s);
    ~SoundManager() override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    static SoundManager* _instance;
    bool isMute_ = false;
    int sceneLoadedSubscription_ = 0;
};

// One source of the effects pool: busy from the start of a shot until its clip's length passed.
class PlaySound : public engine::Component {
public:
    bool isPlayingClip = false;

    engine::Sequence PlayClip(std::shared_ptr<engine::AudioClip> audioClip, float volume);
    void StopPlaying();
    void HandleMuteEvent(bool isMute);
    void HandleSetVolumeEvent(float percent);
    engine::AudioSource* source() const;

    void onEnable() override;
    void onDisable() override;

private:
    int muteSubscription_ = 0;
    int volumeSubscription_ = 0;
};
