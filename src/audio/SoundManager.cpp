/*
 * Plays one-shot clips on a pool of child sources. A play request takes the first idle PlaySound,
 * or creates one, and the manager runs its PlayClip sequence, which marks the entry busy until the
 * clip's length has passed. Mute and volume travel another way: the setters raise process-wide
 * handler lists, and each enabled PlaySound passes the value to the AudioSource on its own object.
 * Mute is also remembered in the manager, because a source created later has missed the event.
 */
#include "audio/SoundManager.h"

#include "audio/ManagerLookup.h"
#include "engine/audio/Audio.h"
#include "engine/core/SchemaBuilder.h"

SoundManager* SoundManager::_instance = nullptr;

namespace {

// Ids start at 1 and only grow, so the map calls handlers in the order they were added.
template <class Handler>
struct HandlerList {
    std::map<int, Handler> handlers;
    int nextId = 1;
    int add(Handler h) {
        handlers.emplace(nextId, std::move(h));
        return nextId++;
    }
    template <class... Args>
    void raise(Args... args) {
        auto copy = handlers;  // a handler may remove itself
        // A handler added during the round waits for the next one; one erased by an earlier
        // handler is skipped, since the live map is asked before each call.
        for (auto& [id, h] : copy)
            if (handlers.contains(id)) h(args...);
    }
};

// Built on first use and shared by the whole process, so a handler can be added before a manager
// exists.
HandlerList<SoundManager::MuteDelegate>& muteEvent() {
    static HandlerList<SoundManager::MuteDelegate> list;
    return list;
}
HandlerList<SoundManager::SetVolumeDelegate>& volumeEvent() {
    static HandlerList<SoundManager::SetVolumeDelegate> list;
    return list;
}

}  // namespace

void SoundManager::describe(engine::SchemaBuilder<SoundManager>& s) {
    s.field("CustomAudioSourcePrefab", &SoundManager::CustomAudioSourcePrefab).field("Clips", &SoundManager::Clips);
}

SoundManager& SoundManager::Instance() { return audio_detail::findOrCreate(_instance, "SoundManager"); }

SoundManager::~SoundManager() {
    // Only the cached manager clears the pointer; destroying a second one must not lose the first.
    if (_instance == this) _instance = nullptr;
}

void SoundManager::onCreate() {
    if (!gameObject().parent()) engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void SoundManager::onEnable() {
    // After every scene load the pool falls silent; busy entries stay busy until their wait ends.
    sceneLoadedSubscription_ = engine::Engine::current().scenes().subscribeSceneLoaded(
        [this](engine::Scene&, engine::LoadSceneMode) {
            for (auto& entry : AudioSources)
                if (entry) entry->StopPlaying();
        });
}

// The scene handler captures this, so it must be gone before the manager is.
void SoundManager::onDisable() { engine::Engine::current().scenes().unsubscribeSceneLoaded(sceneLoadedSubscription_); }

int SoundManager::AddMuteHandler(MuteDelegate handler) { return muteEvent().add(std::move(handler)); }
void SoundManager::RemoveMuteHandler(int id) { muteEvent().handlers.erase(id); }
int SoundManager::AddSetVolumeHandler(SetVolumeDelegate handler) { return volumeEvent().add(std::move(handler)); }
void SoundManager::RemoveSetVolumeHandler(int id) { volumeEvent().handlers.erase(id); }

void SoundManager::IsMute(bool mute) {
    isMute_ = mute;
    muteEvent().raise(mute);
}

// Turns a percentage into a fraction: 50 reaches the handlers as 0.5. The value is not kept here.
void SoundManager::SetVolume(float percent) { volumeEvent().raise(percent * 0.01f); }

void SoundManager::PlayAudioClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!clip) return;
    PlaySound* free = nullptr;
    for (auto& entry : AudioSources)
        if (entry && !entry->isPlayingClip) {
            free = entry.get();
            break;
        }
    if (!free) free = &CreateAudioSource();
    startSequence(free->PlayClip(clip, volume));
}

void SoundManager::PlayAudioClip(int clipNo) {
    // With three clips only 0 to 2 pass; other numbers play nothing. An empty slot is caught by
    // the overload's null check.
    if (clipNo >= 0 && static_cast<size_t>(clipNo) < Clips.size()) PlayAudioClip(Clips[static_cast<size_t>(clipNo)], 1.0f);
}

void SoundManager::PlayAudioClip(const engine::Ref<engine::GameObject>& customAudioSourcePrefab,
                                 const std::shared_ptr<engine::AudioClip>& clip) {
    // The prefab stays set for later calls too, and matters only when no idle source is found and
    // a new one is built.
    CustomAudioSourcePrefab = customAudioSourcePrefab;
    PlayAudioClip(clip, 1.0f);
}

void SoundManager::PlayAudioClip(const engine::Ref<engine::GameObject>& customAudioSourcePrefab, int clipNo) {
    CustomAudioSourcePrefab = customAudioSourcePrefab;
    PlayAudioClip(clipNo);
}

PlaySound& SoundManager::CreateAudioSource() {
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject* object = nullptr;
    if (CustomAudioSourcePrefab) {
        object = &engine.instantiate(*CustomAudioSourcePrefab, &gameObject());
    } else {
        object = &engine.createObject("AudioSource", &gameObject());
    }
    engine::AudioSource* source = object->getComponent<engine::AudioSource>();
    if (!source) source = &object->addComponent<engine::AudioSource>();
    PlaySound& entry = object->addComponent<PlaySound>();
    source->mute = isMute_;
    source->volume = 1.0f;
    AudioSources.emplace_back(&entry);
    object->setName("AudioSource" + std::to_string(AudioSources.size()));
    return entry;
}

engine::AudioSource* PlaySound::source() const { return gameObject().getComponent<engine::AudioSource>(); }

// The clip is taken by value so the suspended sequence keeps its own share of it. It must not be
// null, as length() is read even without a source; PlayAudioClip checks that first.
engine::Sequence PlaySound::PlayClip(std::shared_ptr<engine::AudioClip> audioClip, float volume) {
    isPlayingClip = true;
    engine::AudioSource* s = source();
    if (s) {
        s->volume = volume;
        s->playOneShot(audioClip);
    }
    co_await engine::WaitSeconds(audioClip->length());
    isPlayingClip = false;
}

void PlaySound::StopPlaying() {
    if (engine::AudioSource* s = source()) s->stop();
}

void PlaySound::HandleMuteEvent(bool isMute) {
    if (engine::AudioSource* s = source()) s->mute = isMute;
}

// Despite its name the value is already a fraction, scaled by SetVolume.
void PlaySound::HandleSetVolumeEvent(float percent) {
    if (engine::AudioSource* s = source()) s->volume = percent;
}

void PlaySound::onEnable() {
    volumeSubscription_ = SoundManager::AddSetVolumeHandler([this](float v) { HandleSetVolumeEvent(v); });
    muteSubscription_ = SoundManager::AddMuteHandler([this](bool m) { HandleMuteEvent(m); });
}

void PlaySound::onDisable() {
    SoundManager::RemoveSetVolumeHandler(volumeSubscription_);
    SoundManager::RemoveMuteHandler(muteSubscription_);
}
