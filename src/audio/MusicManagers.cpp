/*
 * Two music players, each driving one AudioSource on its own object. Instance() finds a live
 * manager or makes one, and source() adds the AudioSource if the object has none, so callers need
 * no set-up of their own. BGSoundManager replaces its clip on each request, while LoopSoundManager
 * holds on to a paused clip and continues it, tracked by isPauseCalled.
 */
#include "audio/BGSoundManager.h"
#include "audio/ManagerLookup.h"
#include "engine/audio/Audio.h"

BGSoundManager* BGSoundManager::_instance = nullptr;
LoopSoundManager* LoopSoundManager::_instance = nullptr;

namespace {
engine::AudioSource& ensureSource(engine::GameObject& object) {
    if (auto* s = object.getComponent<engine::AudioSource>()) return *s;
    return object.addComponent<engine::AudioSource>();
}

// A paused source goes on from where it stopped; one that is not playing at all starts.
void resume(engine::AudioSource& s) {
    if (s.isPlaying()) return;
    // The play position tells the two cases apart: above 0 the source counts as paused, at 0 it is
    // started.
    if (s.time() > 0.0f) s.unPause();
    else s.play();
}
}  // namespace

BGSoundManager& BGSoundManager::Instance() { return audio_detail::findOrCreate(_instance, "BGSoundManager"); }

BGSoundManager::~BGSoundManager() {
    if (_instance == this) _instance = nullptr;
}

void BGSoundManager::onCreate() {
    ensureSource(gameObject());
    SetVolume(75);
    // Only a root object is handed over; as a child it stays under its parent.
    if (!gameObject().parent()) engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

engine::AudioSource& BGSoundManager::source() const { return ensureSource(gameObject()); }

void BGSoundManager::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip) {
    engine::AudioSource& s = source();
    if (s.isPlaying()) s.stop();
    s.clip = audioClip;
    s.loop = true;
    s.play();
}

void BGSoundManager::StopPlaying() {
    if (source().isPlaying()) source().stop();
}

// 75 becomes 0.75; the value is not clamped here.
void BGSoundManager::SetVolume(float percent) { source().volume = percent * 0.01f; }
bool BGSoundManager::IsMute() const { return source().mute; }
void BGSoundManager::IsMute(bool mute) { source().mute = mute; }
void BGSoundManager::PauseSound() { source().pause(); }
void BGSoundManager::ResumeSound() { resume(source()); }

LoopSoundManager& LoopSoundManager::Instance() { return audio_detail::findOrCreate(_instance, "LoopSoundManager"); }

LoopSoundManager::~LoopSoundManager() {
    if (_instance == this) _instance = nullptr;
}

void LoopSoundManager::onCreate() { ensureSource(gameObject()).loop = true; }

engine::AudioSource& LoopSoundManager::source() const { return ensureSource(gameObject()); }

void LoopSoundManager::Pause() {
    // Pausing silence does not set the flag, or the next Playclip would bring back the old clip
    // instead of the new one.
    if (!source().isPlaying()) return;
    isPauseCalled = true;
    source().pause();
}

void LoopSoundManager::Resume() {
    isPauseCalled = false;
    resume(source());
}

void LoopSoundManager::Playclip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource& s = source();
    if (isPauseCalled && s.clip) {
        // A paused loop goes on with its own clip, whatever is asked for.
        isPauseCalled = false;
        resume(s);
        return;
    }
    if (s.isPlaying()) s.stop();
    // A null clip just stops the loop; the old clip stays assigned.
    if (!clip) return;
    s.clip = clip;
    s.play();
}

void LoopSoundManager::Stop() {
    // Clearing the flag lets the next Playclip take its new clip instead of resuming.
    isPauseCalled = false;
    if (source().isPlaying()) source().stop();
}

bool LoopSoundManager::IsMute() const { return source().mute; }
void LoopSoundManager::IsMute(bool mute) { source().mute = mute; }
void LoopSoundManager::SetVolume(float percent) { source().volume = percent / 100.0f; }
