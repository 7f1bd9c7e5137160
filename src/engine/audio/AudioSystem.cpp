/*
 * Keeps a list of sounding voices and their time, and tells the output what to start, change and
 * stop. start adds a voice, beginFrame moves the running ones on by the frame's delta and ends
 * those whose clip has run out, and lateUpdate sends changed gains. Ending takes two steps: end
 * marks a voice and silences it, dropEnded erases the marked ones after the loop, so no loop
 * erases from the list it walks.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

namespace engine {
namespace {
// Frame steps add up in floats; a voice this close to its clip's end has reached it.
constexpr double kEpsilon = 1e-6;
}  // namespace

AudioSystem::AudioSystem(const Clock& clock, std::shared_ptr<AudioOutput> output)
    : clock_(clock), output_(std::move(output)), self_(std::make_shared<AudioSystem*>(this)) {}

AudioSystem::~AudioSystem() {
    *self_ = nullptr;
    for (auto& v : voices_) output_->stop(v.sound);
}

float AudioSystem::gainOf(const Voice& voice) {
    const AudioSource& s = *voice.source;
    if (s.mute) return 0.0f;
    // Volume 0.8 with a scale of 1.5 gives 1.2, held at 1.
    return std::clamp(s.volume * voice.volumeScale, 0.0f, 1.0f);
}

float AudioSystem::timeOf(const Voice& voice) {
    const double length = voice.clip->length();
    // Five seconds into a loop of a two-second clip reads as 1. The length check keeps fmod from
    // dividing by zero.
    if (voice.loop && length > 0.0) return static_cast<float>(std::fmod(voice.elapsed, length));
    return static_cast<float>(std::min(voice.elapsed, length));
}

void AudioSystem::start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                        bool oneShot) {
    if (!oneShot) {
        // Playing again starts the clip over; one-shots already sounding go on.
        for (auto& v : voices_)
            if (v.source == &source && !v.oneShot) end(v);
        dropEnded();
    }
    Voice voice;
    voice.source = &source;
    voice.clip = std::move(clip);
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    // One-shots never loop, whatever the source says.
    voice.loop = !oneShot && source.loop;
    voice.startFrame = clock_.frameCount();
    voice.gain = gainOf(voice);
    voice.sound = output_->start(*voice.clip, voice.gain, voice.loop);
    // Started and then held, so that the application's resume finds a sound to carry on.
    if (applicationPaused_) output_->pause(voice.sound);
    voices_.push_back(std::move(voice));
}

// A voice sounds only when neither its source nor the application is paused. Unpausing a source
// while the application is paused just clears the flag; setApplicationPaused resumes the voice
// later.
void AudioSystem::setPaused(const AudioSource& source, bool paused) {
    for (auto& v : voices_) {
        if (v.source != &source || v.paused == paused) continue;
        v.paused = paused;
        if (paused)
            output_->pause(v.sound);
        else if (!applicationPaused_)
            output_->resume(v.sound);
    }
}

void AudioSystem::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    for (auto& v : voices_) {
        if (v.paused || v.over) continue;
        if (paused)
            output_->pause(v.sound);
        else
            output_->resume(v.sound);
    }
}

void AudioSystem::stop(const AudioSource& source) {
    for (auto& v : voices_)
        if (v.source == &source) end(v);
    dropEnded();
}

void AudioSystem::forget(const AudioSource& source) {
    stop(source);
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source && !v.paused && !v.over; });
}

float AudioSystem::time(const AudioSource& source) const {
    // At most one voice matches, because start ends the previous clip voice first.
    for (const auto& v : voices_)
        if (v.source == &source && !v.oneShot && !v.over) return timeOf(v);
    return 0.0f;
}

void AudioSystem::end(Voice& voice) {
    if (voice.over) return;
    voice.over = true;
    output_->stop(voice.sound);
    voice.sound = AudioOutput::kNoSound;
}

void AudioSystem::dropEnded() {
    std::erase_if(voices_, [](const Voice& v) { return v.over; });
}

void AudioSystem::beginFrame() {
    const double delta = clock_.deltaTime();
    const uint64_t frame = clock_.frameCount();
    for (auto& v : voices_) {
        // A voice started earlier in this frame must not be charged with time from before it
        // began.
        if (v.paused || v.over || v.startFrame == frame) continue;
        v.elapsed += delta;
        const double length = v.clip->length();
        // A looping voice of an empty clip would be busy forever without a sound.
        if ((!v.loop || length <= 0.0) && v.elapsed >= length - kEpsilon) end(v);
    }
    dropEnded();
}

void AudioSystem::lateUpdate(float) {
    // Volume and mute may change at any time during the frame; the output hears the last word.
    for (auto& v : voices_) {
        const float gain = gainOf(v);
        if (gain == v.gain) continue;
        v.gain = gain;
        output_->setGain(v.sound, gain);
    }
}

// Gain is worked out afresh, so it can be ahead of the one last sent to the output.
std::vector<AudioSystem::VoiceState> AudioSystem::voices() const {
    std::vector<VoiceState> out;
    for (const auto& v : voices_) {
        if (v.over) continue;
        out.push_back({v.source, v.clip.get(), v.oneShot, v.loop, v.paused, gainOf(v), timeOf(v)});
    }
    return out;
}

}  // namespace engine
