#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/Audio.h"

namespace engine {

// Where voices are heard: the sound device or nowhere. The audio system keeps the time of every
// voice itself, so an output only starts, changes and stops sound.
class AudioOutput {
public:
    // A playing sound on the output; kNoSound when the output has nothing to play.
    using Handle = int;
    static constexpr Handle kNoSound = -1;

    virtual ~AudioOutput() = default;
    virtual std::string_view name() const = 0;
    // Loads a sound file (its name is final); throws ResourceError naming the file.
    virtual std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file) = 0;
    // `gain` is 0..1, already with volume and mute applied.
    virtual Handle start(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void setGain(Handle sound, float gain) = 0;
    virtual void pause(Handle sound) = 0;
    virtual void resume(Handle sound) = 0;
    virtual void stop(Handle sound) = 0;
};

// Plays nothing; clips know their length from the file's header.
std::shared_ptr<AudioOutput> makeSilentOutput();
// SDL_mixer on the sound device, falling back to SDL's dummy driver when there is no device;
// null when even that cannot be opened.
std::shared_ptr<AudioOutput> makeMixerOutput();

}  // namespace engine
