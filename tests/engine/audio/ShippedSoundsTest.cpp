/*
 * Keeps the shipped sound assets within limits: each listed sound must load by name, have one
 * channel and last a fitting time, and the folder as a whole must stay small.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipInfo.h"
#include "support/TestWorld.h"

namespace {

// The bounds are in seconds and both inclusive. A new sound needs its own entry in the list below
// to have its length and channels checked.
struct Shipped {
    std::string name;
    float shortest;
    float longest;
};
void PrintTo(const Shipped& s, std::ostream* os) {
    *os << s.name;
}

class ShippedSoundTest : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedSoundTest, LoadsAsAMonoClipOfAFittingLength) {
    testing_support::TestWorld world;
    const Shipped& s = GetParam();
    const auto clip = world.engine().resources().load<engine::AudioClip>("sounds/" + s.name);
    EXPECT_GE(clip->length(), s.shortest);
    EXPECT_LE(clip->length(), s.longest);
    // The channel count is read from the file's header, and the path is spelled with .wav, so a
    // listed sound shipped only as Ogg would not pass.
    const auto file = world.engine().resources().resolve("sounds/" + s.name + ".wav");
    EXPECT_EQ(engine::readClipInfo(file).channels, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, ShippedSoundTest,
    testing::Values(Shipped{"music", 8.0f, 12.0f}, Shipped{"button", 0.02f, 0.3f},
                    Shipped{"level_complete", 0.5f, 3.0f}, Shipped{"level_fail", 0.5f, 3.0f},
                    Shipped{"pin_tap", 0.02f, 0.4f}, Shipped{"celebration", 0.2f, 2.0f},
                    Shipped{"dance", 1.0f, 8.0f}, Shipped{"water_flow", 0.5f, 4.0f}));

TEST(ShippedSoundsTest, StayUnderOneAndAHalfMegabytesTogether) {
    const auto folder = testing_support::shippedAssets() / "resources" / "sounds";
    std::uintmax_t total = 0;
    // Counts every entry directly in the folder, listed above or not, so any added file uses up
    // part of the budget of 1536 * 1024 = 1572864 bytes.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        total += entry.file_size();
    EXPECT_LT(total, 1536u * 1024u);
}

}  // namespace
