/*
 * Checks texture and material loading against files written to a temporary folder. The fixture
 * points a resource store at that folder and installs the render loaders, so each test first
 * writes its files and then loads them by a path without extension. Good files are compared by
 * value, while broken ones go through a helper that turns the thrown error into text. The last
 * test needs no files and works on textures directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "support/TestWorld.h"

namespace {

class AssetLoaderTest : public testing::Test {
protected:
    // The loaders go in before any test body runs, since every load below relies on them.
    AssetLoaderTest() : resources(dir.path() / "resources") { engine::installRenderAssetLoaders(resources); }

    // Gives the text of a ResourceError, or an empty string when the load succeeds. An empty
    // result contains none of the expected messages, so a broken file that loads fails its case.
    // Other exception types pass through and fail the test.
    std::string errorLoading(const std::string& path, bool material) {
        try {
            if (material) resources.load<engine::Material>(path);
            else resources.load<engine::Texture>(path);
        } catch (const engine::ResourceError& e) {
            return e.what();
        }
        return "";
    }

    // Must stay declared before resources, whose constructor argument is built from dir.path().
    testing_support::TempDir dir;
    engine::Resources resources;
};

TEST_F(AssetLoaderTest, APngWrittenAndLoadedBackKeepsItsPixelsRowsFromTheTop) {
    std::vector<uint8_t> rgba = {255, 0, 0,   255, 0,   255, 0,   128,  // top row: red, half-clear green
                                 0,   0, 255, 255, 255, 255, 255, 0};   // bottom row: blue, clear white
    std::filesystem::create_directories(dir.path() / "resources/images");
    engine::writePng(engine::Texture(2, 2, rgba), dir.path() / "resources/images/Tiny.png");
    const auto texture = resources.load<engine::Texture>("images/Tiny");  // ".png" is implied
    ASSERT_EQ(texture->width(), 2);
    // Equality here includes the clear white pixel: its colour bytes must survive an alpha of 0.
    EXPECT_EQ(texture->pixels(), rgba);
    // Red sits in the highest byte and alpha in the lowest, so bytes 0, 255, 0, 128 read as
    // 0x00ff0080.
    EXPECT_EQ(texture->pixel(1, 0), 0x00ff0080u);
    // Compares the pointers, not the pixels.
    EXPECT_EQ(resources.load<engine::Texture>("images/Tiny"), texture);  // loaded once, shared
}

TEST_F(AssetLoaderTest, MaterialsReadTheirShaderColourAndTexture) {
    std::filesystem::create_directories(dir.path() / "resources/images");
    engine::writePng(engine::Texture(1, 1, {1, 2, 3, 4}), dir.path() / "resources/images/Dot.png");
    dir.write("resources/materials/Glass.json",
              R"({"shader": "transparent", "color": "#80c0ff40", "texture": "images/Dot"})");
    const auto m = resources.load<engine::Material>("materials/Glass");
    EXPECT_EQ(m->shader, "transparent");
    EXPECT_NEAR(m->color.a, 0x40 / 255.0f, 1e-6f);
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->pixel(0, 0), 0x01020304u);
    // The file names no pattern, so this is the default.
    EXPECT_EQ(m->pattern, engine::SurfacePattern::None);
    dir.write("resources/materials/Water.json", R"({"shader": "liquid", "color": "#2080ff", "pattern": "waves"})");
    const auto water = resources.load<engine::Material>("materials/Water");
    EXPECT_EQ(water->shader, "liquid");
    EXPECT_EQ(water->pattern, engine::SurfacePattern::Waves);
}

TEST_F(AssetLoaderTest, BrokenFilesAreReportedByName) {
    dir.write("resources/images/Broken.png", "not a picture");
    dir.write("resources/materials/Odd.json", R"({"shader": "chrome"})");
    dir.write("resources/materials/Typo.json", R"({"colour": [1, 0, 0]})");
    // The material itself is well formed; the error expected below names the image it refers to.
    dir.write("resources/materials/NoImage.json", R"({"texture": "images/Missing"})");
    dir.write("resources/materials/Plaid.json", R"({"pattern": "plaid"})");
    // Damaged files meet the same limits and messages as a damaged level file.
    dir.write("resources/materials/Cut.json", R"({"shader": "lit", "color": [1, 0)");
    // The brackets balance, so only the depth of 100 can be at fault.
    dir.write("resources/materials/Deep.json", std::string(100, '[') + std::string(100, ']'));
    // 5242880 x's plus 12 characters before and 2 after give the 5242894 bytes in the expected
    // message.
    dir.write("resources/materials/Huge.json", "{\"shader\": \"" + std::string(5u << 20, 'x') + "\"}");
    dir.write("resources/materials/List.json", "[1, 2]");
    std::filesystem::create_directories(dir.path() / "resources/materials/Folder.json");
    const std::string root = (dir.path() / "resources").string();
    // The material flag picks the type to load; message is a fragment that may sit anywhere in the
    // error text.
    struct Case {
        std::string path;
        bool material;
        std::string message;
    };
    const Case cases[] = {
        {"images/Missing", false, "cannot read the image '" + root + "/images/Missing.png'"},
        {"images/Broken", false, "the image '" + root + "/images/Broken.png' cannot be read: "},
        {"materials/Odd", true,
         "the material '" + root + "/materials/Odd.json' names an unknown shader 'chrome'"},
        {"materials/Typo", true,
         "the material '" + root + "/materials/Typo.json', field 'colour': unknown field"},
        {"materials/NoImage", true, "cannot read the image '" + root + "/images/Missing.png'"},
        {"materials/Plaid", true,
         "the material '" + root + "/materials/Plaid.json', field 'pattern': unknown pattern 'plaid' (none, dots,"},
        {"materials/Cut", true, "the material '" + root + "/materials/Cut.json': not valid JSON: parse error at line 1"},
        {"materials/Deep", true, "the material '" + root + "/materials/Deep.json': values nest more than 64 deep"},
        {"materials/Huge", true,
         "the material '" + root + "/materials/Huge.json': the file is 5242894 bytes, more than the 4194304"},
        {"materials/List", true, "the material '" + root + "/materials/List.json' is not a JSON object"},
        {"materials/Folder", true, "the material '" + root + "/materials/Folder.json': not a regular file"},
        {"materials/Absent", true, "the material '" + root + "/materials/Absent.json': cannot read the file"},
    };
    for (const Case& c : cases)
        EXPECT_NE(errorLoading(c.path, c.material).find(c.message), std::string::npos)
            << c.path << ": " << errorLoading(c.path, c.material);
}

TEST(TextureTest, PixelsMustMatchTheSizeAndChangesBumpTheRevision) {
    // Four pixels of four bytes need 16, so 15 is one short.
    EXPECT_THROW(engine::Texture(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
    engine::Texture t(1, 1, {0, 0, 0, 255});
    const uint64_t before = t.revision();
    // New pixels may change the size too: 2 by 1 takes eight bytes.
    t.setPixels(2, 1, {1, 1, 1, 1, 2, 2, 2, 2});
    EXPECT_GT(t.revision(), before);
    // Both temporaries live until the comparison ends, so the ids belong to two textures existing
    // at once.
    EXPECT_NE(engine::Texture().id(), engine::Texture().id());
}

}  // namespace
