#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/System.h"

namespace engine {

class Clock;

// Keeps every voice of one engine: a source's clip and its one-shots. Time runs on the engine
// clock, from the frame after a voice starts, so a voice is busy for exactly its clip's length
// whether or not anything is heard; the output only makes the sound.
class AudioSystem final : public System {
public:
    AudioSystem(const Clock& clock, std::shared_ptr<AudioOutput> output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // "mixer" or "silent".
    std::string_view outputName() const { return output_->name(); }

    // What is sounding now, for tests and debugging.
    struct VoiceState {
        const AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        float gain = 0.0f;  // volume, one-shot scale and mute together
        float time = 0.0f;  // seconds into the clip
    };
    std::vector<VoiceState> voices() const;

    // While the application is paused every voice falls silent where it is and picks up from
    // there on resume; a source paused on its own stays paused.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    void beginFrame() override;
    void lateUpdate(float deltaTime) override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* source = nullptr;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        bool over = false;
        double elapsed = 0.0;
        uint64_t startFrame = 0;
        float gain = 0.0f;
        AudioOutput::Handle sound = AudioOutput::kNoSound;
    };

    // Used by AudioSource.
    void start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
               bool oneShot);
    void setPaused(const AudioSource& source, bool paused);
    void stop(const AudioSource& source);
    bool isPlaying(const AudioSource& source) const;
    float time(const AudioSource& source) const;
    void forget(const AudioSource& source);

    static float gainOf(const Voice& voice);
    static float timeOf(const Voice& voice);
    void end(Voice& voice);
    void dropEnded();

    const Clock& clock_;
    std::shared_ptr<AudioOutput> output_;
    std::vector<Voice> voices_;
    bool applicationPaused_ = false;
    // Sources hold this to find out whether the system still exists.
    std::shared_ptr<AudioSystem*> self_;
};

// Which system a source plays on; the token reads null once that system is gone, so a source
// that outlives it (a template object, say) does not reach into freed memory.
struct AudioSource::Voice {
    std::shared_ptr<AudioSystem*> system;
};

}  // namespace engine
