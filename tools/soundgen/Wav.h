#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

// Writes samples in -1..1 as a 16-bit mono PCM WAV file; throws std::runtime_error naming the
// file when it cannot be written.
void writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
