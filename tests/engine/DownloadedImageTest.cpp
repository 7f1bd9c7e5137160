/*
 * Checks which downloaded pictures engine::decodeDownloadedImage takes, which it refuses with a
 * ResourceError, and how far it shrinks one that is larger than its place on the screen. The
 * pictures are made in memory by encode(), so the tests need no image files, and the first test
 * then damages some of those bytes by hand. Each table row stands alone, and no engine or world is
 * set up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/DownloadedImage.h"
#include "engine/render/Texture.h"

namespace {

enum class Format { Png, Jpeg, Bmp };

// Every colour byte is 200, a flat grey, so that scaling has no edges to blend and the colour can
// be compared exactly afterwards. The writers may hand over their output in several pieces, which
// is why the sink appends to out instead of replacing it.
std::vector<uint8_t> encode(Format format, int w, int h) {
    const std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 200);
    std::vector<uint8_t> out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (format == Format::Png) stbi_write_png_to_func(sink, &out, w, h, 3, rgb.data(), w * 3);
    if (format == Format::Jpeg) stbi_write_jpg_to_func(sink, &out, w, h, 3, rgb.data(), 90);
    if (format == Format::Bmp) stbi_write_bmp_to_func(sink, &out, w, h, 3, rgb.data());
    return out;
}

TEST(DownloadedImage, OnlyPngAndJpegWithinTheLargestSideAreDecoded) {
    std::vector<uint8_t> truncated = encode(Format::Png, 16, 16);
    truncated.resize(truncated.size() / 2);
    // In a PNG the width is stored in bytes 16 to 19 and the height in bytes 20 to 23, highest
    // byte first, so 00 01 86 a0 reads as 100000. Only the header changes; the pixel data is still
    // that of an 8 x 8 picture.
    std::vector<uint8_t> lyingHeader = encode(Format::Png, 8, 8);
    // The header says 100000 x 8; the refusal comes before any pixel memory is asked for.
    lyingHeader[16] = 0x00, lyingHeader[17] = 0x01, lyingHeader[18] = 0x86, lyingHeader[19] = 0xa0;
    // 60000 x 60000: past what the decoder itself will look at, still named by its size.
    std::vector<uint8_t> vast = encode(Format::Png, 8, 8);
    // Writes 0xea60, which is 60000, over the width at byte 16 and then the height at byte 20.
    for (size_t at : {16u, 20u}) vast[at] = 0x00, vast[at + 1] = 0x00, vast[at + 2] = 0xea, vast[at + 3] = 0x60;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* refusal;  // empty when the image is taken
    } cases[] = {
        {"png", encode(Format::Png, 3, 2), ""},
        {"jpeg", encode(Format::Jpeg, 5, 4), ""},
        {"widest", encode(Format::Png, 4096, 1), ""},
        {"too wide", encode(Format::Png, 4097, 1), "is 4097 x 1 pixels; at most 4096 x 4096"},
        {"too tall", encode(Format::Png, 1, 4097), "is 1 x 4097 pixels"},
        {"header claims a huge picture", lyingHeader, "is 100000 x 8 pixels"},
        {"header claims a vast picture", vast, "is 60000 x 60000 pixels"},
        {"bmp", encode(Format::Bmp, 2, 2), "is not a PNG or JPEG file"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "is not a PNG or JPEG file"},
        {"empty", {}, "is not a PNG or JPEG file"},
        {"truncated png", truncated, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!*c.refusal) {
            const auto texture = engine::decodeDownloadedImage(c.bytes, c.name);
            ASSERT_TRUE(texture);
            EXPECT_GT(texture->width(), 0);
            continue;
        }
        try {
            engine::decodeDownloadedImage(c.bytes, c.name);
            // Reached only if nothing was thrown. ADD_FAILURE notes the failure and lets the
            // remaining rows run, where FAIL would leave the test.
            ADD_FAILURE() << "taken";
        } catch (const engine::ResourceError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.refusal));
        }
    }
}

TEST(DownloadedImage, AnImageLargerThanWhereItIsDrawnIsKeptAtThatSize) {
    // The picture must fit a box of 1080 x 1920 and keep its shape, so the tighter side decides:
    // 4000 x 1000 shrinks by 1080/4000 = 0.27 to 1080 x 270, and 500 x 3840 by 1920/3840 = 0.5 to
    // 250 x 1920. The 300 x 200 picture already fits and is not enlarged.
    const struct {
        int w, h;
        int keptW, keptH;
    } cases[] = {{4096, 4096, 1080, 1080}, {4000, 1000, 1080, 270}, {500, 3840, 250, 1920}, {300, 200, 300, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto texture = engine::decodeDownloadedImage(encode(Format::Png, c.w, c.h), "test", {1080, 1920});
        EXPECT_EQ(texture->width(), c.keptW);
        EXPECT_EQ(texture->height(), c.keptH);
        // The source has three bytes a pixel but the texture holds four, so 1080 x 270 takes
        // 1166400 bytes.
        EXPECT_EQ(texture->pixels().size(), static_cast<size_t>(c.keptW) * c.keptH * 4);
        EXPECT_EQ(texture->pixels()[0], 200) << "the colour survives the scaling";
    }
}

}  // namespace
