/*
 * Supplies audio tests with WAV and Ogg bytes built in memory, an output that logs its calls as
 * text, and a headless engine with one scene loaded. Clips loaded through the recording output get
 * their length from the engine's own reader of file headers, so the built bytes need a true header
 * but no real sound. The engine gets its audio output before its scene, so sources in the scene
 * find the audio system in place.
 */
#include "engine/audio/AudioTestSupport.h"

#include <cstdio>
#include <stdexcept>

#include "session/GameSession.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipInfo.h"
#include "engine/core/GameObject.h"

namespace audio_testing {
namespace {

// Appends the value lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00. Bytes past the
// eighth are zero, because shifting a 64-bit value by 64 or more is undefined; the 12-byte field
// in oggBytes relies on this.
void put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(i < 8 ? static_cast<char>((value >> (8 * i)) & 0xff) : '\0');
}

class FakeClip final : public engine::AudioClip {
public:
    explicit FakeClip(float length) : length_(length) {}
    float length() const override { return length_; }

private:
    float length_;
};

// Fixed at three decimals so that log lines compare as exact text: 0.5 becomes 0.500.
std::string gain(float g) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(g));
    return text;
}

}  // namespace

std::string wavBytes(WavFormat f, uint32_t frames, bool padChunk,
                     std::optional<uint32_t> claimedDataBytes) {
    // Bytes per frame over all channels: one channel of 16 bits gives 2, and at 8000 frames a
    // second a byte rate of 16000.
    const uint32_t blockAlign = static_cast<uint32_t>(f.channels * f.bitsPerSample / 8);
    const uint32_t dataBytes = frames * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    put(body, 16, 4);
    put(body, static_cast<uint64_t>(f.formatTag), 2);
    put(body, static_cast<uint64_t>(f.channels), 2);
    put(body, static_cast<uint64_t>(f.sampleRate), 4);
    put(body, static_cast<uint64_t>(f.sampleRate) * blockAlign, 4);
    put(body, blockAlign, 2);
    put(body, static_cast<uint64_t>(f.bitsPerSample), 2);
    if (padChunk) {
        body += "LIST";
        // The size leaves out the pad byte, so a reader has to round 3 up to 4 to find the next
        // chunk.
        put(body, 3, 4);
        body += "abc";
        body.push_back('\0');  // the pad byte of an odd-sized chunk
    }
    body += "data";
    // Only the field changes; the true number of bytes still follows, so the header can claim more
    // or less than is there.
    put(body, claimedDataBytes.value_or(dataBytes), 4);
    body.append(dataBytes, '\0');
    std::string file = "RIFF";
    // Counts everything after this field. Ten default frames give 4 + 24 + 28 = 56, in a file of
    // 64 bytes.
    put(file, body.size(), 4);
    return file + body;
}

// The last page's granule position is the count of frames, so length is that over the sample rate:
// 96000 at 48000 is 2 seconds.
std::string oggBytes(int sampleRate, int channels, uint64_t frames) {
    const auto page = [](uint64_t granule, uint32_t sequence, const std::string& packet) {
        std::string p = "OggS";
        p.push_back('\0');                             // version
        p.push_back(sequence == 0 ? '\x02' : '\x04');  // first or last page
        put(p, granule, 8);
        put(p, 0x1234, 4);  // stream serial
        put(p, sequence, 4);
        put(p, 0, 4);  // checksum, not checked when reading the length
        p.push_back('\x01');
        // One length byte describes the whole packet, so it must stay under 255 bytes; the two
        // made here have 30 and 40.
        p.push_back(static_cast<char>(packet.size()));
        return p + packet;
    };
    std::string ident = "\x01vorbis";
    put(ident, 0, 4);
    put(ident, static_cast<uint64_t>(channels), 1);
    put(ident, static_cast<uint64_t>(sampleRate), 4);
    put(ident, 0, 12);  // bit rates
    ident += "\xb8\x01";
    return page(0, 0, ident) + page(frames, 1, std::string(40, 'x'));
}

std::shared_ptr<engine::AudioClip> RecordingOutput::loadClip(const std::filesystem::path& file) {
    return std::make_shared<FakeClip>(engine::readClipInfo(file).length());
}

engine::AudioOutput::Handle RecordingOutput::start(const engine::AudioClip& clip, float g,
                                                   bool loop) {
    // Handles count up from 1 and are not reused after a stop, so each log line points to one
    // start.
    const Handle h = next_++;
    calls.push_back("start " + std::to_string(h) + " " + clip.resourcePath + " gain " + gain(g) +
                    (loop ? " loop" : ""));
    return h;
}
// Handles are not checked here or in the calls below: one never started or already stopped is
// logged all the same.
void RecordingOutput::setGain(Handle sound, float g) {
    calls.push_back("gain " + std::to_string(sound) + " " + gain(g));
}
void RecordingOutput::pause(Handle sound) {
    calls.push_back("pause " + std::to_string(sound));
}
void RecordingOutput::resume(Handle sound) {
    calls.push_back("resume " + std::to_string(sound));
}
void RecordingOutput::stop(Handle sound) {
    calls.push_back("stop " + std::to_string(sound));
}

engine::AudioSource& sourceAt(engine::Engine& engine, std::string_view path) {
    engine::GameObject* object = engine.find(path);
    // A missing object and an object without a source both end in the same exception.
    engine::AudioSource* source = object ? object->getComponent<engine::AudioSource>() : nullptr;
    if (!source) throw std::runtime_error("no audio source at '" + std::string(path) + "'");
    return *source;
}

engine::AudioSystem& audioOf(engine::Engine& engine) {
    auto* system = engine.system<engine::AudioSystem>();
    if (!system) throw std::runtime_error("the engine has no audio system");
    return *system;
}

AudioWorld::AudioWorld(const std::filesystem::path& assets,
                       std::shared_ptr<engine::AudioOutput> output,
                       const std::filesystem::path& scene) {
    app::registerAllComponents();
    engine::Engine::Options options;
    options.assetsDir = assets;
    // The engine keeps a pointer to the store, which is declared before it and so outlives it.
    options.store = &store_;
    engine_ = std::make_unique<engine::Engine>(options);
    if (output)
        engine::installAudio(*engine_, std::move(output));
    else
        engine::installAudio(*engine_, true);
    engine_->scenes().setBuildList({scene});
    engine_->scenes().loadSceneNow(0);
}

AudioWorld::AudioWorld(const std::filesystem::path& assets, const std::filesystem::path& scene)
    : AudioWorld(assets, nullptr, scene) {}

}  // namespace audio_testing
