#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using engine::AudioSource;

namespace {

// SDL's dummy driver is there even without a sound card, so the mixer opens on any machine.
class MixerOutputTest : public testing::Test {
protected:
    void SetUp() override {
        // The parent folder has to exist, as the recursive copy creates only the last folder of
        // its target.
        std::filesystem::create_directories(dir.path() / "resources");
        std::filesystem::copy(testing_support::shippedAssets() / "resources" / "sounds",
                              dir.path() / "resources" / "sounds",
                              std::filesystem::copy_options::recursive);
        dir.write("scene.json", R"({"objects": [
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music", "loop": true}]},
            {"name": "Tap", "components": [{"type": "AudioSource", "clip": "sounds/pin_tap"}]}
        ]})");
    }
    testing_support::TempDir dir;
};

TEST_F(MixerOutputTest, TheRealDeviceOpensAndPlaysWithTheSameTiming) {
    // Starts before the world is built, so that lines logged while the device opens are caught.
    testing_support::LogCapture log;
    audio_testing::AudioWorld world(dir.path());
    EXPECT_LE(log.lines().size(), 1u) << "at most one line about falling back to the dummy driver";
    engine::AudioSystem& audio = audio_testing::audioOf(world.engine());
    ASSERT_EQ(audio.outputName(), "mixer");

    AudioSource& tap = audio_testing::sourceAt(world.engine(), "Tap");
    AudioSource& music = audio_testing::sourceAt(world.engine(), "Music");
    music.play();
    tap.play();
    for (int i = 0; i < 20; ++i)
        tap.playOneShot(tap.clip, 0.5f);  // more voices than the first channels
    const float tapLength = tap.clip->length();
    // Stops 0.02 s before the clip's end, and the next run goes 0.02 s past it; both margins are
    // wider than a frame of 1/60 s.
    world.engine().runSeconds(tapLength - 0.02);
    EXPECT_TRUE(tap.isPlaying());
    world.engine().runSeconds(0.04);
    EXPECT_FALSE(tap.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    music.pause();
    music.unPause();
    music.stop();
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(MixerOutputTest, EnginesShareTheDeviceAndOneGoingLeavesTheOtherPlaying) {
    auto first = std::make_unique<audio_testing::AudioWorld>(dir.path());
    {
        // Lives only in this block, so its engine is torn down while the first one is still there.
        audio_testing::AudioWorld second(dir.path());
        AudioSource& music = audio_testing::sourceAt(second.engine(), "Music");
        music.play();
        second.engine().runFrames(2);
        EXPECT_TRUE(music.isPlaying());
    }
    AudioSource& music = audio_testing::sourceAt(first->engine(), "Music");
    // Started only after the second engine is gone, so the device must still be usable for the one
    // that remains.
    music.play();
    first->engine().runFrames(2);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(audio_testing::audioOf(first->engine()).outputName(), "mixer");
}

}  // namespace
