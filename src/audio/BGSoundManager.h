#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The background music on one looping source, kept across scene loads.
class BGSoundManager : public engine::Component {
public:
    static BGSoundManager& Instance();

    void PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip);
    void StopPlaying();
    void SetVolume(float percent);
    bool IsMute() const;
    void IsMute(bool mute);
    void PauseSound();
    void ResumeSound();
    engine::AudioSource& source() const;

    ~BGSoundManager() override;
    void onCreate() override;

private:
    static BGSoundManager* _instance;
};

// One looping sound with pause and resume; it lives with its scene.
class LoopSoundManager : public engine::Component {
public:
    bool isPauseCalled = false;

    static LoopSoundManager& Instance();

    void Playclip(const std::shared_ptr<engine::AudioClip>& clip);
    void Pause();
    void Resume();
    void Stop();
    bool IsMute() const;
    void IsMute(bool mute);
    void SetVolume(float percent);
    engine::AudioSource& source() const;

    ~LoopSoundManager() override;
    void onCreate() override;

private:
    static LoopSoundManager* _instance;
};
