#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/Image.h"
#include "game/effects/BlurController.h"

using testing_support::at;
using testing_support::GlWorld;
using testing_support::Rgba;

namespace {

// These draw for real with Mesa's software rasteriser through SDL's off-screen driver: no display,
// no GPU, and no clock (frames advance at the fixed step).

const testing_support::RenderWorld::Files kMaterials = {
    {"resources/materials/Red.json", R"({"shader": "lit", "color": "#e02020"})"},
    {"resources/materials/Green.json", R"({"shader": "unlit", "color": "#00ff00"})"},
    {"resources/materials/White.json", R"({"shader": "unlit", "color": "#ffffff"})"},
    {"resources/materials/BlueGlass.json", R"({"shader": "transparent", "color": [0, 0, 1, 0.5]})"},
    {"resources/materials/Water.json", R"({"shader": "liquid", "color": [0.1, 0.5, 1, 1]})"},
    {"resources/materials/Lava.json", R"({"shader": "liquid", "color": [1, 0.3, 0.1, 1], "pattern": "stripes"})"},
};

// Builds a 10 by 10 grid of drops as comma-separated JSON objects. i % 10 picks the column and the
// integer division i / 10 the row, so drop 37 lands at x = -0.9 + 7 * 0.2 = 0.5 and y = -3.4 + 3 *
// 0.2 = -2.8. The drops are 0.3 wide but 0.2 apart, so they overlap without holes.
std::string sphereBlock() {
    std::string out;
    for (int i = 0; i < 100; ++i)
        out +=
            std::string(out.empty() ? "" : ",") + R"({"name": "Drop", "position": [)" +
            std::to_string(-0.9 + i % 10 * 0.2) + ", " + std::to_string(-3.4 + i / 10 * 0.2) +
            R"(, 0], "scale": [0.3, 0.3, 0.3], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Green"}]})";
    return out;
}

// The cube and the block of spheres use one mesh and one material each, which gives the 2 mesh
// calls and 1 + 100 instances expected below. sphereBlock has no comma at either end, so the
// literals around it supply them.
const std::string kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "backgroundColor": [0.1, 0.1, 0.3, 1]}]},
    {"name": "Cube", "position": [0, 1.5, 0], "rotation": [15, 30, 0], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}]},
    )" + sphereBlock() + R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Title", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 300]},
            {"type": "Text", "text": "PINFLOW", "fontSize": 150, "color": "#ffffff"}]}
    ]}
]})";

// Screen points count y from the bottom but image rows count from the top, so the row is flipped:
// on a screen 480 high, y = 100.6 is cut to 100 and becomes row 479 - 100 = 379. Nothing is
// clamped, so the point must lie in view.
glm::ivec2 pixelOf(testing_support::RenderWorld& w, glm::vec3 world) {
    const glm::vec3 s = w.get<engine::Camera>("Camera").worldToScreenPoint(world);
    return {static_cast<int>(s.x), w.engine().screen().height() - 1 - static_cast<int>(s.y)};
}

TEST(OffscreenRenderTest, AFrameShowsTheLitCubeTheInstancedDropsAndTheText) {
    GlWorld gl(kScene, kMaterials, {270, 480});
    const auto frame = gl.shoot();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 270);
    ASSERT_EQ(frame->height(), 480);
    EXPECT_EQ(gl.world.renderer->lastFrame().meshCalls, 2u);
    EXPECT_EQ(gl.world.renderer->lastFrame().meshInstances, 101u);

    // The lower left corner is clear of the cube, the drops and the title. Background values 0.1
    // and 0.3 scale to 25.5 and 76.5, so the tolerance absorbs rounding either way.
    const Rgba background = at(*frame, 3, 470);
    EXPECT_NEAR(background.r, 26, 2);
    EXPECT_NEAR(background.b, 77, 2);

    const glm::ivec2 cube = pixelOf(gl.world, {0, 1.5f, 0});
    const Rgba red = at(*frame, cube.x, cube.y);
    EXPECT_GT(red.r, 90) << "cube centre " << red.r << "," << red.g << "," << red.b;
    EXPECT_LT(red.g, red.r / 3);
    // Lit, not flat: the faces of the turned cube differ in brightness.
    int darkest = 255, brightest = 0;
    // Samples 11 by 11 points around the cube's centre. The filter drops background pixels, as 26
    // is not more than twice 77. If no sample passed, the start values would give 0 - 255 and the
    // check below would fail.
    for (int dy = -25; dy <= 25; dy += 5)
        for (int dx = -25; dx <= 25; dx += 5) {
            const Rgba p = at(*frame, cube.x + dx, cube.y + dy);
            if (p.r > p.b * 2) {
                darkest = std::min(darkest, p.r);
                brightest = std::max(brightest, p.r);
            }
        }
    EXPECT_GT(brightest - darkest, 30);

    // Four drops meet around this point, at x = -0.1 and 0.1 and y = -2.6 and -2.4. It is about
    // 0.14 from each centre, just within the radius of 0.15.
    const glm::ivec2 drops = pixelOf(gl.world, {0, -2.5f, 0});
    const Rgba green = at(*frame, drops.x, drops.y);
    EXPECT_GT(green.g, 240);
    EXPECT_LT(green.r, 20);

    // The title strip is the top 75 pixels: glyphs in white with the background between them.
    int white = 0, other = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 270; ++x) {
            const Rgba p = at(*frame, x, y);
            (p.r > 220 && p.g > 220 && p.b > 220 ? white : other)++;
        }
    EXPECT_GT(white, 300);
    EXPECT_GT(other, 5000);
}

// The glass stands in front of the wall but comes first in the scene. Blending needs the wall's
// colour in the frame already, so the renderer must draw the opaque quad first instead of
// following scene order.
TEST(OffscreenRenderTest, GlassBlendsOverWhatIsBehindIt) {
    GlWorld gl(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Glass", "position": [0, 0, -2], "scale": [3, 3, 3],
         "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "materials/BlueGlass"}]},
        {"name": "Wall", "position": [0, 0, 2], "scale": [6, 6, 1],
         "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "materials/White"}]}
    ]})",
               kMaterials, {100, 100});
    const auto frame = gl.shoot();
    const Rgba mixed = at(*frame, 50, 50);
    // An even mix of blue over white is about (128, 128, 255). A missing pane would leave red at
    // 255 and an opaque one near 0, both out of bounds.
    EXPECT_GT(mixed.r, 60);  // the white wall shows through
    EXPECT_LT(mixed.r, 200);
    EXPECT_GT(mixed.b, mixed.r + 30);  // tinted blue
}

// Shoots one scene with and without the blur, so a difference comes from the effect. The quad is
// 10 wide and centred on x = -5, which puts its right edge at x = 0, the middle of the picture.
TEST(OffscreenRenderTest, TheBlurSoftensAHardEdge) {
    const std::string scene = R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Left", "position": [-5, 0, 0], "scale": [10, 20, 1],
         "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": "materials/White"}]}
    ]})";
    GlWorld sharp(scene, kMaterials, {200, 200});
    const auto before = sharp.shoot();
    EXPECT_GT(at(*before, 97, 100).r, 250);
    EXPECT_LT(at(*before, 103, 100).r, 5);

    GlWorld blurred(scene, kMaterials, {200, 200});
    blurred.world.object("Camera").addComponent<BlurController>();
    const auto after = blurred.shoot();
    // Far from the edge the colours must stay nearly plain. At the edge a mid tone and a fall from
    // left to right are enough, so the exact strength of the blur is left open.
    EXPECT_GT(at(*after, 20, 100).r, 240);
    EXPECT_LT(at(*after, 180, 100).r, 15);
    const int edge = at(*after, 100, 100).r;
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    EXPECT_GT(at(*after, 96, 100).r, at(*after, 104, 100).r);
}

// Drops of one liquid that (nearly) touch melt into one surface; drops apart stay apart; a solid shape
// in front of the liquid hides it.
TEST(OffscreenRenderTest, TouchingDropsOfOneLiquidMeltIntoOneSurface) {
    auto drop = [](float x, float y) {
        return R"({"name": "Drop", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
               R"(, 0], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]})";
    };
    // Drops have a radius of 0.25. Those at -1.3 and -0.7 are 0.6 apart, which leaves a gap of 0.1
    // to be bridged, while those at 0.5 and 1.75 must stay separate. The fifth lies behind a white
    // bar that is nearer to the camera.
    GlWorld gl(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1]}]},
        )" + drop(-1.3f, 1.5f) + "," + drop(-0.7f, 1.5f) + "," + drop(0.5f, 1.5f) + "," + drop(1.75f, 1.5f) + "," +
                   drop(0, -1.5f) + R"(,
        {"name": "Cover", "position": [0, -1.5, -1], "scale": [0.2, 2, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/White"}]}
    ]})",
               kMaterials, {200, 200});
    const auto frame = gl.shoot();
    auto water = [](Rgba p) { return p.b > 150 && p.b > p.r + 80 && p.g > 30; };
    const glm::ivec2 between = pixelOf(gl.world, {-1.0f, 1.5f, 0});  // in the narrow gap between two
    // This point is 0.05 outside both spheres, so plain spheres would show the black background
    // here.
    EXPECT_TRUE(water(at(*frame, between.x, between.y)));
    const glm::ivec2 gap = pixelOf(gl.world, {1.125f, 1.5f, 0});  // 2.5 radii from both
    EXPECT_LT(at(*frame, gap.x, gap.y).b, 10);
    const glm::ivec2 lone = pixelOf(gl.world, {0.5f, 1.5f, 0});
    EXPECT_TRUE(water(at(*frame, lone.x, lone.y)));
    const glm::ivec2 covered = pixelOf(gl.world, {0, -1.5f, 0});
    EXPECT_GT(at(*frame, covered.x, covered.y).r, 240);  // the white bar in front
    // The bar ends at x = 0.1 and the drop at 0.25, so 0.18 must still show water.
    const glm::ivec2 beside = pixelOf(gl.world, {0.18f, -1.5f, 0});
    EXPECT_TRUE(water(at(*frame, beside.x, beside.y)));
}

// A resting pile of water whose top row of drops sits at two heights reads as liquid: its top is
// one level line rather than a row of bumps, the top catches the light, and the water darkens
// towards the bottom.
TEST(OffscreenRenderTest, APileOfDropsHasALevelTopThatCatchesTheLightAndDarkensWithDepth) {
    constexpr int kColumns = 8, kRows = 10;
    constexpr float kSpacing = 0.2f, kBottom = -1.6f;
    std::string drops;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // Every other drop of the top row sits higher by most of a radius.
            const float lift = row == kRows - 1 && col % 2 ? 0.07f : 0.0f;
            drops += R"(, {"name": "Drop", "position": [)" + std::to_string(-0.7f + kSpacing * col) + ", " +
                     std::to_string(kBottom + kSpacing * row + lift) +
                     R"(, 0], "scale": [0.2, 0.2, 0.2], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]})";
        }
    GlWorld gl(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2, "backgroundColor": [0, 0, 0, 1]}]})" +
                   drops + "]}",
               kMaterials, {300, 300});
    const auto frame = gl.shoot();
    auto liquid = [](Rgba p) { return p.b > 100; };
    auto light = [](Rgba p) { return p.r + p.g + p.b; };
    // The top edge over the middle six drops, column by column of pixels.
    const glm::ivec2 left = pixelOf(gl.world, {-0.5f, 0, 0}), right = pixelOf(gl.world, {0.5f, 0, 0});
    const glm::ivec2 middle = pixelOf(gl.world, {0, kBottom + kSpacing * (kRows - 1) * 0.5f, 0});
    const glm::ivec2 bottom = pixelOf(gl.world, {0, kBottom, 0});
    int highest = frame->height(), lowest = 0;
    for (int x = left.x; x <= right.x; ++x) {
        int y = 0;
        while (y < middle.y && !liquid(at(*frame, x, y))) ++y;
        ASSERT_LT(y, middle.y) << "no water over column " << x;
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
    }
    // The drops' tops differ by five pixels; the surface over them by at most two.
    EXPECT_LE(lowest - highest, 2) << "the top runs from row " << highest << " to " << lowest;
    // Just under the top, lighter than the middle of the pile; near the bottom, darker than it.
    const Rgba underTop = at(*frame, middle.x, lowest + 2), inMiddle = at(*frame, middle.x, middle.y);
    const Rgba nearBottom = at(*frame, bottom.x, bottom.y);
    EXPECT_GT(light(underTop), light(inMiddle) + 60);
    EXPECT_LT(light(nearBottom), light(inMiddle));
    for (const Rgba& p : {underTop, inMiddle, nearBottom}) EXPECT_GT(p.b, p.r + 40) << "still water's blue";
}

// Each liquid of a frame keeps its own surface, and a pile that moves away leaves nothing of
// itself behind in the next frame.
TEST(OffscreenRenderTest, LiquidsDrawApartAndAMovedPileLeavesNoTrace) {
    // Builds nine overlapping drops in a 3 by 3 block whose first column is at x, so a pile from
    // -2.3 is centred on -2.0. The numbered names, such as W0 to W8, let the test find each drop
    // again to move it.
    auto pile = [](const char* name, const char* material, float x) {
        std::string out;
        for (int i = 0; i < 9; ++i)
            out += std::string(out.empty() ? "" : ",") + R"({"name": ")" + name + std::to_string(i) +
                   R"(", "position": [)" + std::to_string(x + (i % 3) * 0.3f) + ", " +
                   std::to_string(-0.3f + (i / 3) * 0.3f) + R"(, 0], "scale": [0.4, 0.4, 0.4],
                   "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/)" + material +
                   R"("}]})";
        return out;
    };
    GlWorld gl(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1]}]},
        )" + pile("W", "Water", -2.3f) + "," + pile("L", "Lava", 1.7f) + "]}",
               kMaterials, {200, 200});
    // No pixel can pass as both water and lava, since one needs blue well above red and the other
    // the reverse.
    auto water = [](Rgba p) { return p.b > 150 && p.b > p.r + 80; };
    auto lava = [](Rgba p) { return p.r > 120 && p.r > p.b + 60; };
    auto dark = [](Rgba p) { return p.r < 10 && p.g < 10 && p.b < 10; };
    // These pixels serve both frames because only the drops move, not the camera.
    const glm::ivec2 left = pixelOf(gl.world, {-2.0f, 0, 0}), right = pixelOf(gl.world, {2.0f, 0, 0});
    const glm::ivec2 middle = pixelOf(gl.world, {0, 0, 0});
    auto before = gl.shoot();
    EXPECT_TRUE(water(at(*before, left.x, left.y)));
    EXPECT_TRUE(lava(at(*before, right.x, right.y)));
    EXPECT_TRUE(dark(at(*before, middle.x, middle.y)));

    // The water moves up out of the view's lower half, the lava across to the left.
    for (int i = 0; i < 9; ++i) {
        auto& w = gl.world.object("W" + std::to_string(i)).transform();
        w.setPosition(w.position() + glm::vec3(0, 2.0f, 0));
        auto& l = gl.world.object("L" + std::to_string(i)).transform();
        // 1.7 - 4.0 = -2.3 puts the lava exactly where the water was, so the left pixel must
        // change from one liquid to the other and the right one must go dark.
        l.setPosition(l.position() - glm::vec3(4.0f, 0, 0));
    }
    auto after = gl.shoot();
    EXPECT_TRUE(lava(at(*after, left.x, left.y)));
    EXPECT_TRUE(dark(at(*after, right.x, right.y)));
    const glm::ivec2 raised = pixelOf(gl.world, {-2.0f, 2.0f, 0});
    EXPECT_TRUE(water(at(*after, raised.x, raised.y)));
    EXPECT_TRUE(dark(at(*after, middle.x, middle.y)));
}

// A pile at rest draws the same frame after frame, and follows the camera when only the camera
// moves.
TEST(OffscreenRenderTest, AStillPileRedrawsTheSameAndFollowsAMovingCamera) {
    std::string pile;
    for (int i = 0; i < 9; ++i)
        pile +=
            R"(, {"name": "W)" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(-1.8f + (i % 3) * 0.3f) + ", " + std::to_string(-0.3f + (i / 3) * 0.3f) +
            R"(, 0], "scale": [0.4, 0.4, 0.4], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]})";
    GlWorld gl(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3, "backgroundColor": [0, 0, 0, 1]}]})" +
                   pile + "]}",
               kMaterials, {200, 200});
    auto water = [](Rgba p) { return p.b > 150 && p.b > p.r + 80; };
    auto dark = [](Rgba p) { return p.r < 10 && p.g < 10 && p.b < 10; };
    const glm::ivec2 left = pixelOf(gl.world, {-1.5f, 0, 0});
    const auto first = gl.shoot();
    EXPECT_TRUE(water(at(*first, left.x, left.y)));
    EXPECT_TRUE(first->pixels() == gl.shoot()->pixels()) << "the next frame of the same pile";
    // The camera moves left by 3: the pile shows 3 units further right.
    auto& camera = gl.world.object("Camera").transform();
    camera.setPosition(camera.position() - glm::vec3(3.0f, 0, 0));
    const auto moved = gl.shoot();
    const glm::ivec2 now = pixelOf(gl.world, {-1.5f, 0, 0});
    EXPECT_TRUE(dark(at(*moved, left.x, left.y))) << "nothing left where the pile was";
    EXPECT_TRUE(water(at(*moved, now.x, now.y)));
}

// Readying the liquids a level is about to show draws nothing: the frame it happens in and the
// later frame in which the liquid appears are the same, to the bit, as without it.
TEST(OffscreenRenderTest, ReadyingALiquidChangesNoPixel) {
    std::ostringstream pile;
    for (int i = 0; i < 12; ++i)
        pile << R"(, {"name": "W)" << i << R"(", "active": false, "position": [)" << -0.6f + (i % 4) * 0.3f << ", "
             << -0.5f + (i / 4) * 0.3f
             << R"(, 0], "scale": [0.4, 0.4, 0.4], "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "materials/Water"}]})";
    const std::string scene = R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": [0.1, 0.1, 0.3, 1]}]},
        {"name": "Cube", "position": [0.5, 0.2, 1], "rotation": [15, 30, 0],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}]})" +
                              pile.str() + "]}";
    // The frame before the drops appear and the frame with them.
    auto play = [&](bool ready) {
        GlWorld gl(scene, kMaterials, {120, 160});
        if (ready) {
            auto& resources = gl.world.engine().resources();
            for (const char* name : {"materials/Water", "materials/Lava"})
                gl.world.renderer->prepareLiquid(resources.load<engine::Material>(name), 0);
        }
        std::vector<std::vector<uint8_t>> frames;
        frames.push_back(gl.shoot()->pixels());
        for (const auto* look : std::vector<const char*>{"W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9", "W10", "W11"})
            gl.world.object(look).setActive(true);
        frames.push_back(gl.shoot()->pixels());
        return frames;
    };
    const auto plain = play(false), readied = play(true);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NE(plain[0], plain[1]) << "the liquid shows in the second frame";
    EXPECT_TRUE(plain[0] == readied[0]) << "the frame that readies the liquids";
    EXPECT_TRUE(plain[1] == readied[1]) << "the frame the liquid appears in";
}

// A picture's top row shows at the top, and a changed picture is sent to the driver again.
TEST(OffscreenRenderTest, ImagesShowTheRightWayUpAndChangesReachTheScreen) {
    GlWorld gl(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "components": [{"type": "RawImage"}]}]}]})",
               {}, {90, 160});
    auto picture =
        std::make_shared<engine::Texture>(1, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    // Without smoothing the two texels keep their plain colours, which suits the exact comparisons
    // below.
    picture->smooth = false;
    gl.world.get<engine::ui::RawImage>("Canvas/Picture").texture = picture;
    auto frame = gl.shoot();
    EXPECT_EQ(frame->pixel(45, 20), 0xff0000ffu);   // top: red
    EXPECT_EQ(frame->pixel(45, 140), 0x00ff00ffu);  // bottom: green
    // The picture changes through the test's own pointer and is not assigned to the component
    // again, so the renderer has to notice new contents in a texture it has already drawn. The
    // size also shrinks to 1 by 1, which turns both sampled rows blue.
    picture->setPixels(1, 1, {0, 0, 255, 255});
    frame = gl.shoot();
    EXPECT_EQ(frame->pixel(45, 20), 0x0000ffffu);
    EXPECT_EQ(frame->pixel(45, 140), 0x0000ffffu);
}

// The shaders are written so the same text builds for phones: each, with every choice of its
// options, must compile as GLSL ES 3.00.
TEST(OffscreenRenderTest, EveryShaderAlsoBuildsAsOpenGlEs30) {
    platform::GlWindow window(platform::WindowOptions{{16, 16}, true, false});
    for (const auto& source : engine::gl::shaderSources())
        for (const auto& options : engine::gl::shaderVariants(source)) {
            std::ostringstream trace;
            trace << source.name;
            for (const auto& o : options) trace << ' ' << o.name << '=' << o.value;
            SCOPED_TRACE(trace.str());
            for (const char* header : {engine::gl::kEmbeddedHeader, engine::gl::kDesktopHeader})
                EXPECT_NO_THROW(glDeleteProgram(engine::gl::buildProgram(source, header, options)));
        }
}

}  // namespace
