/*
 * Checks how sound files are found and how their headers are read, without playing anything. Two
 * parameterized tests feed generated bytes to the reader: one list must give the right rate,
 * channels and length, the other must raise an error that names the file and the problem. The last
 * tests cover finding a file from a path with or without extension.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/ClipInfo.h"
#include "engine/core/Resources.h"
#include "support/TestWorld.h"

using audio_testing::wavBytes;
using audio_testing::WavFormat;
using testing::HasSubstr;

namespace {

struct GoodFile {
    std::string name;
    std::string bytes;
    int sampleRate;
    int channels;
    float length;
};
// GoogleTest finds this by argument-dependent lookup and shows the file name for a parameter,
// instead of dumping the struct's bytes.
void PrintTo(const GoodFile& f, std::ostream* os) {
    *os << f.name;
}

class ClipInfoReadTest : public testing::TestWithParam<GoodFile> {};

TEST_P(ClipInfoReadTest, TakesTheLengthFromTheHeader) {
    testing_support::TempDir dir;
    const GoodFile& f = GetParam();
    const engine::ClipInfo info = engine::readClipInfo(dir.write(f.name, f.bytes));
    EXPECT_EQ(info.sampleRate, f.sampleRate);
    EXPECT_EQ(info.channels, f.channels);
    EXPECT_NEAR(info.length(), f.length, 1e-6f);
}

// Each expected length is frames over sample rate, such as 22050 / 44100 = 0.5 s. The streamed
// file claims 0xFFFFFFFF data bytes but holds 3200, and its length must come from those: 1600
// frames at 8000 Hz, 0.2 s.
INSTANTIATE_TEST_SUITE_P(
    Formats, ClipInfoReadTest,
    testing::Values(GoodFile{"mono16.wav", wavBytes({8000, 1, 16, 1}, 4000), 8000, 1, 0.5f},
                    GoodFile{"stereo16.wav", wavBytes({44100, 2, 16, 1}, 22050), 44100, 2, 0.5f},
                    GoodFile{"mono8.wav", wavBytes({11025, 1, 8, 1}, 11025 * 2), 11025, 1, 2.0f},
                    GoodFile{"float.wav", wavBytes({22050, 2, 32, 3}, 11025), 22050, 2, 0.5f},
                    GoodFile{"padded.wav", wavBytes({8000, 1, 16, 1}, 800, true), 8000, 1, 0.1f},
                    // A recorder that never went back to fill in the size.
                    GoodFile{"streamed.wav", wavBytes({8000, 1, 16, 1}, 1600, false, 0xFFFFFFFFu),
                             8000, 1, 0.2f},
                    GoodFile{"vorbis.ogg", audio_testing::oggBytes(22050, 2, 22050 * 3), 22050, 2,
                             3.0f}));

struct BadFile {
    std::string name;
    std::string bytes;
    // A fragment the message must contain, not the whole message.
    std::string problem;
};
void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.name;
}

class ClipInfoRejectTest : public testing::TestWithParam<BadFile> {};

TEST_P(ClipInfoRejectTest, SaysWhatIsWrongWithWhichFile) {
    testing_support::TempDir dir;
    const BadFile& f = GetParam();
    const auto file = dir.write(f.name, f.bytes);
    try {
        engine::readClipInfo(file);
        FAIL() << "accepted " << f.name;
    } catch (const engine::ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
        EXPECT_THAT(e.what(), HasSubstr(f.problem));
    }
}

// With no frames the file ends in the data chunk's bare header, a 4-byte name and a 4-byte size.
// Cutting those 8 bytes leaves a file with a format but no data chunk.
std::string withoutData() {
    std::string bytes = wavBytes({8000, 1, 16, 1}, 0);
    return bytes.substr(0, bytes.size() - 8);
}

// The AVI case passes its length of 16 explicitly, because the string has zero bytes inside and
// would otherwise end at the first one.
INSTANTIATE_TEST_SUITE_P(
    Problems, ClipInfoRejectTest,
    testing::Values(BadFile{"text.wav", "hello, I am not a sound",
                            "neither a WAV nor an Ogg Vorbis file"},
                    BadFile{"avi.wav", std::string("RIFF\x10\0\0\0AVI LIST", 16), "not a WAV file"},
                    BadFile{"adpcm.wav", wavBytes({8000, 1, 4, 2}, 100), "WAV format 2"},
                    BadFile{"nodata.wav", withoutData(), "no sound data"},
                    BadFile{"empty.wav", "", "neither a WAV nor an Ogg Vorbis file"}));

TEST(SoundFileTest, AMissingFileIsNamedWithTheNamesTriedForIt) {
    testing_support::TempDir dir;
    try {
        engine::findSoundFile(dir.path() / "sounds" / "gone");
        FAIL();
    } catch (const engine::ResourceError& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir.path() / "sounds" / "gone").string()));
        EXPECT_THAT(e.what(), HasSubstr("gone.wav and .ogg"));
    }
    // A path that already has an extension must also throw when the file is missing.
    EXPECT_THROW(engine::findSoundFile(dir.path() / "gone.wav"), engine::ResourceError);
}

TEST(SoundFileTest, APathWithoutExtensionFindsTheWavBeforeTheOgg) {
    testing_support::TempDir dir;
    // The content is no valid sound, so the lookup has to go by name alone.
    dir.write("both.wav", "x");
    dir.write("both.ogg", "x");
    dir.write("only.ogg", "x");
    EXPECT_EQ(engine::findSoundFile(dir.path() / "both"), dir.path() / "both.wav");
    EXPECT_EQ(engine::findSoundFile(dir.path() / "only"), dir.path() / "only.ogg");
    // An extension given in the path wins over the preference for WAV.
    EXPECT_EQ(engine::findSoundFile(dir.path() / "both.ogg"), dir.path() / "both.ogg");
}

}  // namespace
