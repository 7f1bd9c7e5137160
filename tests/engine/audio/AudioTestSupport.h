#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "platform/store/MemoryStore.h"

namespace engine {
class AudioSystem;
}

namespace audio_testing {

struct WavFormat {
    int sampleRate = 8000;
    int channels = 1;
    int bitsPerSample = 16;
    int formatTag = 1;  // PCM
};

// The bytes of a WAV file of `frames` silent frames. `padChunk` puts an odd-sized chunk before
// the data; `claimedDataBytes` overrides the data chunk's size field.
std::string wavBytes(WavFormat format, uint32_t frames, bool padChunk = false,
                     std::optional<uint32_t> claimedDataBytes = std::nullopt);

// The header pages of an Ogg Vorbis file: enough for its length, not for its sound.
std::string oggBytes(int sampleRate, int channels, uint64_t frames);

// An output that hears nothing and writes down what it is asked, one line per call.
class RecordingOutput final : public engine::AudioOutput {
public:
    std::vector<std::string> calls;

    std::string_view name() const override { return "recording"; }
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override;
    Handle start(const engine::AudioClip& clip, float gain, bool loop) override;
    void setGain(Handle sound, float gain) override;
    void pause(Handle sound) override;
    void resume(Handle sound) override;
    void stop(Handle sound) override;

private:
    Handle next_ = 1;
};

// The source on the object at `path`, and the engine's audio system; both throw when missing.
engine::AudioSource& sourceAt(engine::Engine& engine, std::string_view path);
engine::AudioSystem& audioOf(engine::Engine& engine);

// A headless engine whose audio goes to the given output (or the real device when it is null),
// with one scene loaded from a folder.
class AudioWorld {
public:
    AudioWorld(const std::filesystem::path& assets, std::shared_ptr<engine::AudioOutput> output,
               const std::filesystem::path& scene = "scene.json");
    // With the real device.
    AudioWorld(const std::filesystem::path& assets,
               const std::filesystem::path& scene = "scene.json");
    engine::Engine& engine() { return *engine_; }

private:
    platform::MemoryStore store_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace audio_testing
