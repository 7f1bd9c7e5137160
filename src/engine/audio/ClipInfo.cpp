/*
 * Finds a sound file's sample rate, channel count and length from its container bytes, without
 * decoding any sound. readClipInfo loads the whole file, picks the WAV or Ogg parser from the
 * first four bytes rather than from the extension, and returns what that parser found. Checks that
 * fail end in bad, which throws, so a returned ClipInfo has a positive rate and channel count,
 * though its frame count may be 0. findSoundFile is a separate step that settles which file a path
 * means and reads none of it.
 */
#include "engine/audio/ClipInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {
namespace {

// Builds the value lowest byte first, whatever the host's byte order or the pointer's alignment:
// 44 AC 00 00 gives 0xAC44, which is 44100. The caller must make sure that four bytes are there.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t le64(const unsigned char* p) {
    return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

// Being noreturn, it lets readClipInfo and findSoundFile end with a call to it instead of a return
// value.
[[noreturn]] void bad(const std::filesystem::path& file, const std::string& why) {
    throw ResourceError("the sound '" + file.string() + "' " + why);
}

std::vector<unsigned char> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) bad(file, "cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the chunks after the 12-byte RIFF header and stops at the first data chunk, so the format
// chunk has to come before it.
ClipInfo readWav(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        bad(file, "is not a WAV file");
    ClipInfo info;
    int blockAlign = 0;
    bool haveData = false;
    uint64_t dataBytes = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const uint64_t size = le32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > bytes.size()) bad(file, "has a cut-short format chunk");
            const uint16_t format = le16(bytes.data() + body);
            // PCM, IEEE float, or the extensible header that wraps either.
            if (format != 1 && format != 3 && format != 0xFFFE)
                bad(file,
                    "uses WAV format " + std::to_string(format) + ", which is not PCM or float");
            info.channels = le16(bytes.data() + body + 2);
            info.sampleRate = static_cast<int>(le32(bytes.data() + body + 4));
            // Bytes that one frame takes across all channels: 4 for 16-bit stereo.
            blockAlign = le16(bytes.data() + body + 12);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            haveData = true;
            // Streamed files may leave the size open or too large: take what is there.
            dataBytes = std::min<uint64_t>(size, bytes.size() - body);
            break;
        }
        // Chunks are padded to an even length and the pad byte is not counted in the size: a
        // 5-byte body at 20 puts the next chunk at 26.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (info.sampleRate <= 0 || info.channels <= 0 || blockAlign <= 0)
        bad(file, "has no usable format chunk");
    if (!haveData) bad(file, "has no sound data");
    // 176400 bytes in blocks of 4 make 44100 frames; an incomplete last block is dropped by the
    // division.
    info.frames = dataBytes / static_cast<uint64_t>(blockAlign);
    return info;
}

ClipInfo readOgg(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // First page: the Vorbis identification packet; the last page's granule position is the
    // number of samples per channel.
    constexpr size_t kPageHeader = 27;
    if (bytes.size() < kPageHeader) bad(file, "is cut short");
    // Byte 26 counts the entries of the segment table behind the fixed header, so with one entry
    // the packet starts at byte 28.
    const size_t segments = bytes[26];
    const size_t packet = kPageHeader + segments;
    if (bytes.size() < packet + 16 || bytes[packet] != 1 ||
        std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0)
        bad(file, "is an Ogg file without Vorbis sound");
    ClipInfo info;
    info.channels = bytes[packet + 11];
    info.sampleRate = static_cast<int>(le32(bytes.data() + packet + 12));
    // Searches backwards from the last place where a whole page header still fits, so the reads at
    // offsets 4 and 6 stay inside the file. The decrement sits in the condition because the index
    // is unsigned and offset 0 must be tried too.
    for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0 && bytes[at + 4] == 0) {
            const uint64_t granule = le64(bytes.data() + at + 6);
            // All bits set means that no packet ends on this page, so an earlier page has to give
            // the position.
            if (granule != ~uint64_t{0}) {
                info.frames = granule;
                break;
            }
        }
    }
    if (info.sampleRate <= 0 || info.channels <= 0) bad(file, "has a broken Vorbis header");
    return info;
}

}  // namespace

ClipInfo readClipInfo(const std::filesystem::path& file) {
    // With an error code, a failing file system query returns false instead of throwing its own
    // exception, and the caller gets a ResourceError either way.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) bad(file, "does not exist");
    const std::vector<unsigned char> bytes = readAll(file);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return readWav(file, bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return readOgg(file, bytes);
    bad(file, "is neither a WAV nor an Ogg Vorbis file");
}

std::filesystem::path findSoundFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_extension()) {
        if (!std::filesystem::is_regular_file(file, ec)) bad(file, "does not exist");
        return file;
    }
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path candidate = file;
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    bad(file, "does not exist (looked for " + file.filename().string() + ".wav and .ogg)");
}

}  // namespace engine
