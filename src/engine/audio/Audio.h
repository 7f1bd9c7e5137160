#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

template <class T>
class SchemaBuilder;
class AudioSystem;

// A loaded sound. Its length is known even when there is no sound device.
class AudioClip : public Asset {
public:
    virtual float length() const = 0;
};

// Plays clips at its object. With no sound device a silent backend keeps time, so a source is
// busy for exactly its clip's length. A source plays only while it is enabled on an active
// object: hiding it stops it, and showing it again plays its clip when `playOnAwake` is set.
// `loop` is taken when the clip starts; volume and mute apply at once, to one-shots too.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from the beginning (over again if it was playing or paused). Throws
    // std::logic_error when the engine has no audio installed.
    void play();
    // Plays a clip over whatever the source is playing, without changing `clip`.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void pause();
    void unPause();
    void stop();
    // True while the clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // Seconds into the clip, kept while paused; 0 once the clip has stopped or ended.
    float time() const;

    static void describe(SchemaBuilder<AudioSource>& s);
    // Out of line, so that code adding a source needs no more than this header.
    AudioSource();
    ~AudioSource() override;
    void onEnable() override;
    void onDisable() override;

    struct Voice;

private:
    // The system this source plays on, or null when the engine has none.
    AudioSystem* audioSystem() const;

    mutable std::unique_ptr<Voice> voice_;
};

}  // namespace engine
