#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

template <class T>
class SchemaBuilder;

// A loaded sound. Its length is known even when there is no sound device.
class AudioClip : public Asset {
public:
    virtual float length() const = 0;
};

// Plays clips at its object. With no sound device a silent backend keeps time, so a source is
// busy for exactly its clip's length.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    // Plays a clip over whatever the source is playing, without changing `clip`.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    static void describe(SchemaBuilder<AudioSource>& s);
    AudioSource();
    ~AudioSource() override;
    void onEnable() override;
    void onDisable() override;

    struct Voice;

private:
    std::unique_ptr<Voice> voice_;
};

}  // namespace engine
