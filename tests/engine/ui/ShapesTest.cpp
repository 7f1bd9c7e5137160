#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/VectorPainter.h"

// Panels and icons are drawn from shapes at the window's own resolution: the same scene at a
// quarter of the reference size and at full size keeps rounded corners, a soft shadow below, a
// star's notches open, and edges a pixel or two wide.

namespace {

using testing_support::at;
using testing_support::Rgba;

constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic": true, "backgroundColor": "#204060"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Card", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 300], "size": [600, 400]},
            {"type": "Panel", "color": "#ff8000", "cornerRadius": 100, "shadowColor": "#000000a0"}]},
        {"name": "Star", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -400], "size": [600, 600]},
            {"type": "Icon", "shape": "Star", "color": "#ffff00"}]}
    ]}
]})";

bool near(Rgba p, Rgba q, int tolerance = 10) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}
constexpr Rgba kBackground{0x20, 0x40, 0x60, 255}, kFace{0xff, 0x80, 0x00, 255}, kYellow{255, 255, 0, 255};

TEST(UiShapesTest, PanelsAndStarsKeepTheirShapeAndCrispEdgesAtEverySize) {
    for (const glm::ivec2 size : {glm::ivec2(270, 480), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        testing_support::GlWorld gl(kScene, {}, size);
        const auto frame = gl.shoot();
        const float s = static_cast<float>(size.x) / 1080.0f;  // pixels per reference pixel
        const auto px = [&](float x, float y) { return at(*frame, static_cast<int>(x), static_cast<int>(y)); };
        // The card, in pixels from the top left.
        const float cx = 0.5f * size.x, cy = 0.5f * size.y - 300.0f * s;
        const float left = cx - 300.0f * s, top = cy - 200.0f * s, bottom = cy + 200.0f * s;
        EXPECT_TRUE(near(px(cx, cy), kFace));
        EXPECT_TRUE(near(px(left + 2, cy), kFace)) << "the straight edge reaches the rectangle";
        EXPECT_FALSE(near(px(left + 2, top + 2), kFace, 60)) << "the corner is round";
        // Across the left edge the face gives way to the background within two pixels.
        int partial = 0;
        for (int x = static_cast<int>(left) - 6; x < static_cast<int>(left) + 6; ++x) {
            const int r = px(static_cast<float>(x), cy).r;
            partial += r > 60 && r < 225;
        }
        EXPECT_LE(partial, 2);
        // A soft shadow falls below the card, not above it.
        EXPECT_LT(px(cx, bottom + 6.0f * s + 1).b, kBackground.b - 12);
        EXPECT_TRUE(near(px(cx, top - 20.0f * s - 2), kBackground, 4));

        // The star: filled at its heart and in its top tip, open in the notch beside the tip.
        const float scx = 0.5f * size.x, scy = 0.5f * size.y + 400.0f * s + 0.04f * 300.0f * s;
        const float radius = 300.0f * s;
        EXPECT_TRUE(near(px(scx, scy), kYellow));
        EXPECT_TRUE(near(px(scx, scy - 0.76f * radius), kYellow));
        const float notch = glm::radians(126.0f);
        EXPECT_TRUE(near(px(scx + 0.8f * radius * std::cos(notch), scy - 0.8f * radius * std::sin(notch)), kBackground));
    }
}

TEST(UiShapesTest, AHeldButtonTintsItsPanel) {
    testing_support::GlWorld gl(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographic": true, "backgroundColor": "#000000"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Button", "components": [
                {"type": "RectTransform", "size": [600, 300]},
                {"type": "Panel", "color": "#ffffff", "shadowColor": "#00000000"},
                {"type": "Button", "interactable": false, "disabledColor": "#808080ff"}]}]}
    ]})", {}, {540, 960});
    const auto frame = gl.shoot();
    EXPECT_TRUE(near(at(*frame, 270, 480), {0x80, 0x80, 0x80, 255}, 3));
}

TEST(UiShapesTest, ATranslucentPanelIsEvenAllOverWithNoSeamsBetweenItsPieces) {
    // A pill and a rounded card, half white over black: every pixel inside shows the one blend.
    testing_support::GlWorld gl(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographic": true, "backgroundColor": "#000000"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Pill", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "size": [700, 120]},
                                            {"type": "Panel", "color": "#ffffff80", "cornerRadius": 200, "shadowColor": "#00000000"}]},
            {"name": "Card", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "size": [700, 500]},
                                            {"type": "Panel", "color": "#ffffff80", "cornerRadius": 90, "shadowColor": "#00000000"}]}]}
    ]})", {}, {540, 960});
    const auto frame = gl.shoot();
    struct Area {
        const char* name;
        int x0, y0, x1, y1;  // well inside the shape, in pixels from the top left
    };
    // The card's corners are 45 pixels round: its middle column and its middle band.
    for (const Area& a : {Area{"pill", 150, 334, 390, 356}, Area{"card's column", 141, 508, 399, 752},
                          Area{"card's band", 98, 551, 442, 709}}) {
        SCOPED_TRACE(a.name);
        int uneven = 0;
        for (int y = a.y0; y < a.y1; ++y)
            for (int x = a.x0; x < a.x1; ++x) uneven += std::abs(at(*frame, x, y).r - 128) > 2;
        EXPECT_EQ(uneven, 0);
    }
}

TEST(UiShapesTest, NothingBehindAnOpaqueFullScreenPageIsDrawn) {
    struct Case {
        const char* pageColor;
        bool behindDrawn;
    };
    for (const Case& c : {Case{"#102030", false}, Case{"#10203080", true}}) {
        SCOPED_TRACE(c.pageColor);
        testing_support::RecordedWorld world(std::string(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Behind", "components": [{"type": "RectTransform", "size": [200, 200]},
                                                  {"type": "Panel", "color": "#00ff00"}]},
                {"name": "Page", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                                {"type": "Image", "color": ")") + c.pageColor + R"("}]},
                {"name": "Front", "components": [{"type": "RectTransform", "size": [200, 200]},
                                                 {"type": "Panel", "color": "#ff0000"}]}]}
        ]})");
        world.world->frames(1);
        bool green = false, red = false;
        for (const auto* call : world.device().of("screen"))
            for (const engine::ScreenVertex& v : call->screenVertices) {
                green |= v.color.g == 1.0f && v.color.r == 0.0f;
                red |= v.color.r == 1.0f && v.color.g == 0.0f;
            }
        EXPECT_EQ(green, c.behindDrawn);
        EXPECT_TRUE(red);
    }
}

TEST(VectorPainterTest, OutlinesGoRoundCounterClockwiseWithTheirCornersInPlace) {
    using engine::ui::VectorPainter;
    const auto rounded = VectorPainter::roundedRectOutline({0, 0}, {100, 50}, 80, 1.0f);
    for (glm::vec2 p : rounded) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 100.0f + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 50.0f + 1e-3f);
    }
    float area = 0;
    for (size_t i = 0; i < rounded.size(); ++i) {
        const glm::vec2 a = rounded[i], b = rounded[(i + 1) % rounded.size()];
        area += a.x * b.y - b.x * a.y;
    }
    EXPECT_GT(area, 0.0f) << "counter-clockwise";
    // A radius larger than half the short side makes round ends, not a crossed outline.
    EXPECT_NEAR(0.5f * area, 100.0f * 50.0f - (4.0f - 3.14159f) * 25.0f * 25.0f, 40.0f);

    const auto star = VectorPainter::starOutline({0, 0}, 1.0f, 0.5f);
    ASSERT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(star[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(star[1]), 0.5f, 1e-5f);
}

}  // namespace
