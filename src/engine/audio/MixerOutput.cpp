/*
 * Plays sound through SDL_mixer, with one opened device shared by all outputs and clips.
 * makeMixerOutput() acquires the device, trying the dummy driver when the normal one fails, and
 * wraps it in an output. The output decodes files into clips and plays each sound on a channel
 * taken from the device; that channel number is the handle the caller later uses to change or stop
 * the sound. A channel stays taken until stop() gives it back, even if its sound has ended.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipInfo.h"
#include "engine/audio/MixerLibrary.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
// At 44100 frames a second one buffer holds about 23 ms of sound.
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixChannels = 16;

// On failure the audio subsystem is shut down again, so a second try starts afresh with another
// driver and each success needs just one SDL_QuitSubSystem.
bool openMixer(const MixerLibrary& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix.openAudio(kRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The opened mixer, shared by every output and clip made from it (engines in one process share
// the one device); closed when the last of them goes. Mixer channels are handed out here so that
// a channel whose sound has ended is not reused before its voice lets go of it.
class MixerDevice {
public:
    static std::shared_ptr<MixerDevice> acquire() {
        // A weak pointer, so this static does not keep the device open: once the last output and
        // clip are gone, the next call opens it anew.
        static std::weak_ptr<MixerDevice> shared;
        if (auto device = shared.lock()) return device;
        std::string why;
        const MixerLibrary* mix = mixerLibrary(why);
        if (!mix) {
            platform::log::info("no sound output (" + why + "): playing silently");
            return nullptr;
        }
        if (!openMixer(*mix)) {
            // Copied now, because the second attempt can overwrite SDL's error text.
            const std::string reason = SDL_GetError();
            // No sound card (a server, a container): SDL's dummy driver keeps the mixer running.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (!openMixer(*mix)) {
                platform::log::info("no sound output (" + reason +
                                    "; the dummy driver failed too: " + SDL_GetError() +
                                    "): playing silently");
                return nullptr;
            }
            platform::log::info("no sound device (" + reason +
                                "): sound goes to SDL's dummy driver");
        }
        // make_shared cannot reach the private constructor, hence the plain new.
        auto device = std::shared_ptr<MixerDevice>(new MixerDevice(*mix));
        shared = device;
        return device;
    }

    ~MixerDevice() {
        // -1 halts every channel before the mixer and then the audio subsystem close, the reverse
        // of the order in which they opened.
        mix.haltChannel(-1);
        mix.closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // Hands out the lowest free channel. When all are taken the pool doubles: with 16 in use it
    // grows to 32 and channel 16 is returned. The mixer is told the new size before that channel
    // is used.
    int takeChannel() {
        for (size_t i = 0; i < taken_.size(); ++i)
            if (!taken_[i]) {
                taken_[i] = true;
                return static_cast<int>(i);
            }
        const size_t first = taken_.size();
        taken_.resize(first * 2, false);
        mix.allocateChannels(static_cast<int>(taken_.size()));
        taken_[first] = true;
        return static_cast<int>(first);
    }
    // Callers must keep kNoSound away from here: its value is -1, which the mixer takes as every
    // channel, so all sounds would stop.
    void giveBack(int channel) {
        mix.haltChannel(channel);
        if (channel >= 0 && static_cast<size_t>(channel) < taken_.size())
            taken_[static_cast<size_t>(channel)] = false;
    }

    const MixerLibrary& mix;

private:
    explicit MixerDevice(const MixerLibrary& library) : mix(library), taken_(kFirstMixChannels, false) {
        mix.allocateChannels(kFirstMixChannels);
    }
    std::vector<bool> taken_;
};

// Owns one decoded chunk. The destructor's body runs before device_ is released, so the chunk is
// freed while the mixer is still open even when this clip is the last holder.
class MixerClip final : public AudioClip {
public:
    MixerClip(std::shared_ptr<MixerDevice> device, Mix_Chunk* chunk, float length)
        : device_(std::move(device)), chunk_(chunk), length_(length) {}
    ~MixerClip() override { device_->mix.freeChunk(chunk_); }
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;

    float length() const override { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::shared_ptr<MixerDevice> device_;  // the chunk must go before the mixer closes
    Mix_Chunk* chunk_;
    float length_;
};

int mixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerOutput final : public AudioOutput {
public:
    explicit MixerOutput(std::shared_ptr<MixerDevice> device) : device_(std::move(device)) {}

    std::string_view name() const override { return "mixer"; }

    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file) override {
        // The header gives the length the silent output would give, so timing does not depend on
        // the device's rate.
        const float length = readClipInfo(file).length();
        Mix_Chunk* chunk = device_->mix.loadWav(file.string().c_str());
        if (!chunk)
            throw ResourceError("the sound '" + file.string() +
                                "' cannot be decoded: " + Mix_GetError());
        return std::make_shared<MixerClip>(device_, chunk, length);
    }

    Handle start(const AudioClip& clip, float gain, bool loop) override {
        // A clip made elsewhere (no decoded sound) still keeps time, silently.
        const auto* mixerClip = dynamic_cast<const MixerClip*>(&clip);
        if (!mixerClip) return kNoSound;
        const int channel = device_->takeChannel();
        // Set before playing, so the sound does not begin at the volume left by the channel's
        // previous user.
        device_->mix.volume(channel, mixVolume(gain));
        // The last argument counts repeats: -1 loops without end, 0 plays once.
        if (device_->mix.playChannel(channel, mixerClip->chunk(), loop ? -1 : 0) < 0) {
            platform::log::error("cannot play the sound '" + clip.resourcePath +
                                 "': " + Mix_GetError());
            // Without this the channel would stay marked as taken, since the caller gets no handle
            // to stop.
            device_->giveBack(channel);
            return kNoSound;
        }
        return channel;
    }
    void setGain(Handle sound, float gain) override {
        // A voice without a sound holds -1, which the mixer reads as all channels; unchecked, its
        // change would reach every sound. The three methods below check for the same reason.
        if (sound != kNoSound) device_->mix.volume(sound, mixVolume(gain));
    }
    void pause(Handle sound) override {
        if (sound != kNoSound) device_->mix.pause(sound);
    }
    void resume(Handle sound) override {
        if (sound != kNoSound) device_->mix.resume(sound);
    }
    void stop(Handle sound) override {
        if (sound != kNoSound) device_->giveBack(sound);
    }

private:
    std::shared_ptr<MixerDevice> device_;
};

}  // namespace

// Each call makes a new output, but they share one device, and so one pool of channels, as long as
// something still holds it.
std::shared_ptr<AudioOutput> makeMixerOutput() {
    auto device = MixerDevice::acquire();
    if (!device) return nullptr;
    return std::make_shared<MixerOutput>(std::move(device));
}

}  // namespace engine
