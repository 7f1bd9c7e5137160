/*
 * Checks the effect pool, the music player, the loop player and the slot table that routes clips
 * to them, all without a sound device. Clips here have only a length, and the test world's clock
 * moves playback on, so every wait is simulated time. An effect takes the first free source in the
 * pool or adds one, while music and the loop each keep a single source. The managers are reached
 * through Instance(), so the fixture's world must exist first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioClipManager.h"
#include "audio/BGSoundManager.h"
#include "audio/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/TestWorld.h"

namespace {

// A clip of a set length; with no sound device only the length matters.
class TimedClip : public engine::AudioClip {
public:
    explicit TimedClip(float seconds) : seconds_(seconds) {}
    float length() const override { return seconds_; }

private:
    float seconds_;
};

class SoundManagersTest : public testing::Test {
protected:
    // A scene with one plain object is enough, because the managers are not part of it. The build
    // list lets the file be loaded both by index 0 and, later, by the name "a".
    SoundManagersTest() {
        dir.write("a.json", R"({"objects": [{"name": "Thing"}]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->engine().scenes().setBuildList({"a.json"});
        world->engine().scenes().loadSceneNow(0);
    }
    std::vector<std::string> poolNames() {
        std::vector<std::string> names;
        // An entry whose source is gone shows as "?" instead of being dereferenced, so a
        // comparison fails readably.
        for (auto& s : SoundManager::Instance().AudioSources) names.push_back(s ? s->gameObject().name() : "?");
        return names;
    }

    // Declared before the world, so the directory is destroyed after it and the scene file lasts
    // as long as the world does.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
    std::shared_ptr<TimedClip> shortClip = std::make_shared<TimedClip>(0.5f);
};

TEST_F(SoundManagersTest, ThePoolGrowsOnlyWhenEverySourceIsBusy) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayAudioClip(shortClip, 1.0f);
    sounds.PlayAudioClip(shortClip, 1.0f);
    EXPECT_EQ(poolNames(), (std::vector<std::string>{"AudioSource1", "AudioSource2"}));
    // 0.6 s outlasts both 0.5 s clips, so the next shot reuses source 0, with its own volume, and
    // the pool stays at two.
    world->seconds(0.6);
    sounds.PlayAudioClip(shortClip, 0.3f);
    EXPECT_EQ(poolNames().size(), 2u);
    EXPECT_TRUE(sounds.AudioSources[0]->isPlayingClip);
    EXPECT_FLOAT_EQ(sounds.AudioSources[0]->source()->volume, 0.3f);
    sounds.PlayAudioClip(nullptr, 1.0f);  // an empty clip plays nothing
    EXPECT_EQ(poolNames().size(), 2u);
}

TEST_F(SoundManagersTest, MuteReachesEverySourceAndSourcesMadeLater) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayAudioClip(shortClip, 1.0f);
    sounds.IsMute(true);
    EXPECT_TRUE(sounds.AudioSources[0]->source()->mute);
    // If a muted shot did not hold its source, the pool would look free while muted. The new
    // source also has to take on the mute set before it existed.
    sounds.PlayAudioClip(shortClip, 1.0f);  // muted shots still hold their source
    EXPECT_TRUE(sounds.AudioSources[1]->source()->mute);
    EXPECT_TRUE(sounds.AudioSources[1]->isPlayingClip);
    sounds.IsMute(false);
    EXPECT_FALSE(sounds.AudioSources[0]->source()->mute);
}

TEST_F(SoundManagersTest, AfterASceneLoadBusySourcesAreSkippedUntilTheirWaitEnds) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayAudioClip(std::make_shared<TimedClip>(2.0f), 1.0f);
    world->engine().scenes().loadScene("a");
    world->frames(1);
    // The load silences the source, yet its 2 s wait has not ended. It still counts as busy, so
    // the next clip gets a second source.
    EXPECT_FALSE(sounds.AudioSources[0]->source()->isPlaying());
    sounds.PlayAudioClip(shortClip, 1.0f);
    EXPECT_EQ(poolNames().size(), 2u);
}

TEST_F(SoundManagersTest, TheMusicLoopsAndRestartsWhenPlayedAgain) {
    BGSoundManager& music = BGSoundManager::Instance();
    EXPECT_FLOAT_EQ(music.source().volume, 0.75f);
    auto tune = std::make_shared<TimedClip>(1.0f);
    music.PlayAudioClip(tune);
    // Longer than the 1 s clip, so only a looping source can still be playing.
    world->seconds(1.5);
    EXPECT_TRUE(music.source().isPlaying());
    EXPECT_TRUE(music.source().loop);
    music.IsMute(true);
    EXPECT_TRUE(music.source().isPlaying());  // muted, not stopped
    music.PlayAudioClip(tune);
    // Without a restart the position would be near 0.5 s, half a second into the second pass.
    EXPECT_LT(music.source().time(), 0.05f);
}

TEST_F(SoundManagersTest, APausedLoopResumesItsOwnClipWhateverIsAskedFor) {
    LoopSoundManager& loop = LoopSoundManager::Instance();
    auto first = std::make_shared<TimedClip>(1.0f);
    loop.Playclip(first);
    world->seconds(0.3);
    loop.Pause();
    EXPECT_TRUE(loop.isPauseCalled);
    // A different clip is passed on purpose: while paused, Playclip acts as a resume, drops its
    // argument and clears the pause flag.
    loop.Playclip(std::make_shared<TimedClip>(1.0f));
    EXPECT_EQ(loop.source().clip, first);
    EXPECT_TRUE(loop.source().isPlaying());
    EXPECT_FALSE(loop.isPauseCalled);
}

TEST_F(SoundManagersTest, MusicAndTheLoopResumeWhereTheyPausedAndStartWhenStopped) {
    // Music and loop name their calls differently, so each row wraps one manager's calls in
    // closures and both run through the same steps.
    struct Manager {
        const char* name;
        std::function<engine::AudioSource&()> source;
        std::function<void(std::shared_ptr<engine::AudioClip>)> play;
        std::function<void()> pause, resume, stop;
    };
    BGSoundManager& music = BGSoundManager::Instance();
    LoopSoundManager& loop = LoopSoundManager::Instance();
    const Manager managers[] = {
        {"music", [&]() -> engine::AudioSource& { return music.source(); },
         [&](auto clip) { music.PlayAudioClip(clip); }, [&] { music.PauseSound(); }, [&] { music.ResumeSound(); },
         [&] { music.StopPlaying(); }},
        {"loop", [&]() -> engine::AudioSource& { return loop.source(); }, [&](auto clip) { loop.Playclip(clip); },
         [&] { loop.Pause(); }, [&] { loop.Resume(); }, [&] { loop.Stop(); }},
    };
    for (const Manager& m : managers) {
        m.play(std::make_shared<TimedClip>(10.0f));
        world->seconds(2.0);
        m.pause();
        // This second must not count: the position after resuming is still about 2 s, not 3 s. The
        // tolerance of 0.05 leaves room for frame steps.
        world->seconds(1.0);
        EXPECT_FALSE(m.source().isPlaying()) << m.name;
        m.resume();
        EXPECT_TRUE(m.source().isPlaying()) << m.name;
        EXPECT_NEAR(m.source().time(), 2.0f, 0.05f) << m.name;
        m.stop();
        // After a stop, resume has no position to return to, so it starts the clip last played
        // from the beginning.
        m.resume();
        EXPECT_TRUE(m.source().isPlaying()) << m.name;
        EXPECT_LT(m.source().time(), 0.05f) << m.name;
    }
}

TEST_F(SoundManagersTest, SlotsRouteMusicAndEffectsAndSkipEmptyOrMissingSlots) {
    engine::GameObject& holder = world->engine().createObject("Clips");
    auto& clips = holder.addComponent<AudioClipManager>();
    // Slot 0 goes to the music source and slot 1 to the effect pool. Slot 2 is present but empty,
    // which is a different case from an index past the end.
    clips.Sounds = {std::make_shared<TimedClip>(4.0f), shortClip, nullptr};
    AudioClipManager::Play(0);
    EXPECT_TRUE(BGSoundManager::Instance().source().isPlaying());
    AudioClipManager::Play(1);
    // A count of one shows that the music from slot 0 took no pool source.
    EXPECT_EQ(poolNames().size(), 1u);
    AudioClipManager::Play(2);  // empty slot
    AudioClipManager::Play(9);  // beyond the slots
    EXPECT_EQ(poolNames().size(), 1u);
    EXPECT_FALSE(clips.canPlay(2));
    // Index 3 is the first past the three slots, the edge of the range check.
    EXPECT_FALSE(clips.canPlay(3));
}

}  // namespace
