/*
 * Forwards a source's calls to the engine's AudioSystem, which holds the playing voices and their
 * time; the source itself keeps only its settings and a link to the system. That link is a shared
 * cell the system empties when it is destroyed, so source and system may go in either order.
 */
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SchemaBuilder.h"

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // Voices in the system point back at this source, so they must end before it goes. An empty
    // cell means the system went first.
    if (voice_ && *voice_->system) (*voice_->system)->forget(*this);
}

AudioSystem* AudioSource::audioSystem() const {
    // Once found, the system is reached through the cell; before that, or after it was emptied,
    // the current engine is asked again.
    if (voice_ && *voice_->system) return *voice_->system;
    if (!Engine::exists()) return nullptr;
    AudioSystem* system = Engine::current().system<AudioSystem>();
    if (system) voice_ = std::make_unique<Voice>(Voice{system->self_});
    return system;
}

namespace {
// Starting a sound without audio is an error, while stopping, pausing and asking quietly do
// nothing.
AudioSystem& require(AudioSystem* system) {
    if (!system)
        throw std::logic_error("this engine has no audio: call engine::installAudio first");
    return *system;
}
}  // namespace

void AudioSource::play() {
    // Like everything else on a hidden object or a disabled component, a source there is silent.
    if (!isLive() || !clip) return;
    require(audioSystem()).start(*this, clip, 1.0f, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isLive() || !oneShot) return;
    require(audioSystem()).start(*this, oneShot, volumeScale, true);
}

void AudioSource::pause() {
    if (AudioSystem* system = audioSystem()) system->setPaused(*this, true);
}

void AudioSource::unPause() {
    if (AudioSystem* system = audioSystem()) system->setPaused(*this, false);
}

void AudioSource::stop() {
    if (AudioSystem* system = audioSystem()) system->stop(*this);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* system = audioSystem();
    return system && system->isPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* system = audioSystem();
    return system ? system->time(*this) : 0.0f;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // Ends one-shots too, not just the clip.
    stop();
}

void AudioSource::describe(SchemaBuilder<AudioSource>& s) {
    s.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}

}  // namespace engine
