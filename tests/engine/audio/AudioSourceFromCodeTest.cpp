// Game code adds sources from code with nothing but the public header.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

// The source is added after the scene is running and has no clip until code assigns one, so this
// covers the path that skips the scene file's fields.
TEST(AudioSourceFromCodeTest, ASourceAddedToALiveObjectPlaysItsClip) {
    testing_support::TempDir dir;
    // 800 frames at 8000 Hz last 0.1 s, exactly the six frames of 1/60 s run below.
    dir.write("resources/sounds/blip.wav", audio_testing::wavBytes({8000, 1, 16, 1}, 800));
    dir.write("scene.json", R"({"objects": [{"name": "Host"}]})");
    testing_support::TestWorld world(dir.path());
    world.loadScene("scene.json");
    engine::GameObject& host = *world.engine().find("Host");
    auto& source = host.addComponent<engine::AudioSource>();
    source.clip = world.engine().resources().load<engine::AudioClip>("sounds/blip");
    source.play();
    EXPECT_TRUE(source.isPlaying());
    world.frames(6);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
