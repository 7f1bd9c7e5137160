#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// What a sound file's header says about it.
struct ClipInfo {
    int sampleRate = 0;
    int channels = 0;
    uint64_t frames = 0;  // samples per channel
    float length() const {
        return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames) / sampleRate) : 0.0f;
    }
};

// Reads a WAV (RIFF PCM or float) or Ogg Vorbis file's header without decoding it. Throws
// ResourceError naming the file when it is missing, unreadable or not such a file.
ClipInfo readClipInfo(const std::filesystem::path& file);

// The sound file a resource path names: the path itself when it has an extension, otherwise the
// first of "<path>.wav" and "<path>.ogg" that exists. Throws ResourceError naming what was looked
// for when there is none.
std::filesystem::path findSoundFile(const std::filesystem::path& file);

}  // namespace engine
