/*
 * Checks what audio sources do as simulated time advances, from two sides. The first fixture runs
 * on the silent output and looks at the state of a source and at the audio system's list of
 * voices. The second plugs in a recording output and compares the exact list of calls it received.
 * Both write the same small WAV files and scene before building their engine, and time moves only
 * when a test runs frames, so ends of clips can be checked to the frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "support/TestWorld.h"

using audio_testing::wavBytes;
using engine::AudioSource;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// One frame of simulated time; 30 of them make the 0.5 s of the shorter clip.
constexpr float kStep = 1.0f / 60.0f;

// Half a second and one second of sound, and a scene with sources playing them.
void writeAssets(const testing_support::TempDir& dir) {
    // The length is frames over sample rate: 4000 / 8000 = 0.5 s here and 8000 / 8000 = 1 s for
    // the next file.
    dir.write("resources/sounds/half.wav", wavBytes({8000, 1, 16, 1}, 4000));
    dir.write("resources/sounds/one.wav", wavBytes({8000, 1, 16, 1}, 8000));
    // Nothing sounds right after loading: Speaker and Looper do not ask to play on awake, and
    // Awake is on an inactive object. Tests rely on this when they count voices or expect the
    // first handle to be 1.
    dir.write("scene.json", R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/half"}]},
        {"name": "Looper", "components": [{"type": "AudioSource", "clip": "sounds/half", "loop": true}]},
        {"name": "Awake", "active": false,
         "components": [{"type": "AudioSource", "clip": "sounds/one", "playOnAwake": true, "volume": 0.8}]}
    ]})");
}

class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override {
        // The files must be there first, because loading the scene also loads the clips it names.
        writeAssets(dir);
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->loadScene("scene.json");
    }
    // The path must name an object in the scene, since the result of find() is dereferenced
    // unchecked; source() throws a readable error instead.
    engine::GameObject& object(std::string_view path) { return *world->engine().find(path); }
    AudioSource& source(std::string_view path) {
        return audio_testing::sourceAt(world->engine(), path);
    }
    // Loads through the engine's own resources, so a path already used by the scene gives back the
    // same shared object and pointers can be compared.
    std::shared_ptr<engine::AudioClip> clip(std::string_view path) {
        return world->engine().resources().load<engine::AudioClip>(path);
    }
    engine::AudioSystem& audio() { return audio_testing::audioOf(world->engine()); }

    // Declared before the world so that it is destroyed after it: the engine never outlives its
    // asset folder.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentOutputAndClipsKnowTheirLength) {
    EXPECT_EQ(audio().outputName(), "silent");
    EXPECT_FLOAT_EQ(source("Speaker").clip->length(), 0.5f);
    EXPECT_EQ(source("Speaker").clip, clip("sounds/half")) << "a clip is loaded once and shared";
}

TEST_F(AudioSourceTest, ASourceIsBusyForExactlyItsClipsLength) {
    AudioSource& s = source("Speaker");
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    // 29 frames are about 0.483 s, just short of the 0.5 s clip; the 30th frame reaches the end,
    // and the position falls back to zero.
    world->frames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29 * kStep, 1e-5f);
    world->frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAgainStartsTheClipOver) {
    AudioSource& s = source("Speaker");
    s.play();
    world->frames(20);
    s.play();
    EXPECT_EQ(s.time(), 0.0f);
    // Together with the 20 frames before the restart this makes 49, well past the clip's 30, so
    // the source can only still be busy if the second play() went back to the start.
    world->frames(29);
    EXPECT_TRUE(s.isPlaying());
    // The restart replaced the old voice; a second one beside it would count two.
    EXPECT_EQ(audio().voices().size(), 1u);
}

TEST_F(AudioSourceTest, AOneShotPlaysOverTheClipForItsOwnLength) {
    AudioSource& s = source("Speaker");
    s.volume = 0.5f;
    s.play();
    s.playOneShot(clip("sounds/one"), 0.5f);
    EXPECT_EQ(s.clip, clip("sounds/half")) << "a one-shot leaves the clip alone";
    const auto voices = audio().voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_TRUE(voices[1].oneShot);
    // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);

    // This uses up the 0.5 s clip and leaves the 1 s one-shot with half of its length to go.
    world->seconds(0.5);
    EXPECT_TRUE(s.isPlaying()) << "the one-shot still sounds";
    EXPECT_EQ(s.time(), 0.0f) << "time is the clip's, which has ended";
    world->seconds(0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseGoesOnFromIt) {
    AudioSource& s = source("Speaker");
    s.play();
    s.playOneShot(clip("sounds/half"));
    world->frames(12);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    // A full second passes, twice the clip's length, so a pause that let time run on would have
    // ended both voices.
    world->frames(60);
    EXPECT_NEAR(s.time(), 12 * kStep, 1e-5f);
    EXPECT_EQ(audio().voices().size(), 2u) << "paused voices are kept, one-shots too";
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    // 12 frames before the pause and 17 after it make 29; the one below is the 30th and ends both
    // voices, which play the same clip.
    world->frames(17);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29 * kStep, 1e-5f);
    world->frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingUntilStopped) {
    AudioSource& s = source("Looper");
    s.play();
    // Three whole rounds of 0.5 s and 0.1 s into the fourth: time() gives the position within the
    // round, not the total.
    world->seconds(1.6);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndItsOneShots) {
    AudioSource& s = source("Speaker");
    s.play();
    s.playOneShot(clip("sounds/one"));
    // No frame runs after this, so the voices have to be gone as soon as stop() returns, even the
    // one-shot with a whole second left.
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, ShowingAPlayOnAwakeSourcePlaysItAndHidingStopsIt) {
    engine::GameObject& awake = object("Awake");
    AudioSource& s = source("Awake");
    EXPECT_FALSE(s.isPlaying()) << "an inactive object plays nothing";
    awake.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    // Half of the 1 s clip, so hiding cuts it off in the middle and a restart can be told from a
    // continuation.
    world->seconds(0.5);
    awake.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    awake.setActive(true);
    EXPECT_EQ(s.time(), 0.0f) << "showing again starts over";
    EXPECT_TRUE(s.isPlaying());

    // A disabled source does not play when asked.
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourcesVoicesGo) {
    source("Speaker").play();
    source("Looper").play();
    world->engine().destroy(object("Speaker"));
    // The voices are counted only after a frame, so the test does not demand that they vanish
    // inside destroy() itself.
    world->frames(1);
    const auto voices = audio().voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].source, &source("Looper"));
}

TEST_F(AudioSourceTest, AMissingSoundFileIsNamed) {
    // FAIL() is reached only when nothing was thrown; an exception of another type passes the
    // handler by and fails the test as well.
    try {
        clip("sounds/nothere");
        FAIL();
    } catch (const engine::ResourceError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr((dir.path() / "resources" / "sounds" / "nothere").string()));
        EXPECT_THAT(e.what(), HasSubstr("does not exist"));
    }
    // Through a scene file, the message also names the file, the object and the field.
    dir.write(
        "broken.json",
        R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "sounds/nothere"}]}]})");
    try {
        world->loadScene("broken.json");
        FAIL();
    } catch (const engine::SceneFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("broken.json"));
        EXPECT_THAT(e.what(), HasSubstr("Radio"));
        EXPECT_THAT(e.what(), HasSubstr("nothere"));
    }
}

// The output is told everything it needs: the gain with volume, one-shot scale and mute in it,
// loops, pauses and stops.
class AudioOutputCallsTest : public testing::Test {
protected:
    void SetUp() override {
        writeAssets(dir);
        // The test keeps its own share of the output, so it can read the calls the engine makes on
        // it.
        output = std::make_shared<audio_testing::RecordingOutput>();
        world = std::make_unique<audio_testing::AudioWorld>(dir.path(), output);
    }
    AudioSource& source(std::string_view path) {
        return audio_testing::sourceAt(world->engine(), path);
    }

    testing_support::TempDir dir;
    std::shared_ptr<audio_testing::RecordingOutput> output;
    std::unique_ptr<audio_testing::AudioWorld> world;
};

TEST_F(AudioOutputCallsTest, VolumeAndMuteReachTheOutputAsTheyChange) {
    AudioSource& s = source("Speaker");
    s.volume = 0.5f;
    s.play();
    s.playOneShot(world->engine().resources().load<engine::AudioClip>("sounds/one"), 0.5f);
    world->engine().runFrames(1);
    s.volume = 0.8f;
    world->engine().runFrames(1);
    s.mute = true;
    // Two muted frames, yet each sound's gain of zero is expected once.
    world->engine().runFrames(2);
    s.mute = false;
    s.volume = 2.0f;  // held at full
    world->engine().runFrames(1);
    EXPECT_THAT(output->calls,
                ElementsAre("start 1 sounds/half gain 0.500", "start 2 sounds/one gain 0.250",
                            "gain 1 0.800", "gain 2 0.400", "gain 1 0.000", "gain 2 0.000",
                            "gain 1 1.000", "gain 2 1.000"));
}

TEST_F(AudioOutputCallsTest, LoopPauseAndStopReachTheOutput) {
    AudioSource& looper = source("Looper");
    looper.play();
    looper.pause();
    // Pausing what is already paused must not reach the output, so the list holds a single "pause
    // 1".
    looper.pause();
    looper.unPause();
    looper.stop();
    AudioSource& speaker = source("Speaker");
    speaker.play();
    // The clip runs out by itself here, and the output is still told to stop handle 2.
    world->engine().runSeconds(0.5);
    EXPECT_THAT(output->calls,
                ElementsAre("start 1 sounds/half gain 1.000 loop", "pause 1", "resume 1", "stop 1",
                            "start 2 sounds/half gain 1.000", "stop 2"));
}

TEST_F(AudioOutputCallsTest, TheApplicationsPauseSilencesEverySoundAndResumeBringsBackOnlyThePlayingOnes) {
    AudioSource& looper = source("Looper");
    AudioSource& speaker = source("Speaker");
    looper.play();
    speaker.play();
    speaker.pause();  // paused by the game: stays paused through the application's resume
    // Drops the two starts and the game's own "pause 2", leaving only what the application's pause
    // causes.
    output->calls.clear();
    engine::Application& application = world->engine().application();
    application.setPaused(true);
    application.setPaused(true);  // told once
    // The game's pause is lifted but the application's still holds, so "resume 2" comes only with
    // setPaused(false).
    speaker.unPause();  // unpaused while the application is away: no sound until it is back
    application.setPaused(false);
    EXPECT_THAT(output->calls, ElementsAre("pause 1", "resume 1", "resume 2"));
    EXPECT_TRUE(looper.isPlaying());
}

TEST_F(AudioOutputCallsTest, ASourceHasNoSoundWithoutAnAudioSystem) {
    platform::MemoryStore store;
    engine::Engine::Options options;
    options.assetsDir = dir.path();
    options.store = &store;
    // Built without installAudio(), so this engine has no audio system for a source to find.
    engine::Engine bare(options);
    bare.scenes().setBuildList({"bare.json"});
    dir.write("bare.json",
              R"({"objects": [{"name": "Quiet", "components": [{"type": "AudioSource"}]}]})");
    bare.scenes().loadSceneNow(0);
    AudioSource& s = audio_testing::sourceAt(bare, "Quiet");
    // The clip is borrowed from the fixture's engine, so that play() fails for want of an audio
    // system and not for want of a clip.
    s.clip = world->engine().resources().load<engine::AudioClip>("sounds/half");
    EXPECT_THROW(s.play(), std::logic_error);
    EXPECT_FALSE(s.isPlaying());
    // Unlike play(), stopping without an audio system has to pass without throwing.
    s.stop();
}

}  // namespace
