#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using testing_support::RecordedWorld;

namespace {

struct ScaleCase {
    glm::vec2 screen;
    engine::ui::ScaleMode mode;
    float scale;
};

TEST(CanvasTest, TheCanvasScalesSoTheWholeReferenceAreaStaysVisible) {
    using M = engine::ui::ScaleMode;
    const ScaleCase cases[] = {
        {{1080, 1920}, M::Fit, 1.0f},          {{540, 960}, M::Fit, 0.5f},
        {{540, 1200}, M::Fit, 0.5f},      // taller phone: width decides
        {{1920, 1080}, M::Fit, 0.5625f},  // landscape monitor: height decides
        {{540, 1200}, M::MatchHeight, 0.625f}, {{540, 1200}, M::MatchWidth, 0.5f},
    };
    for (const ScaleCase& c : cases) {
        engine::ui::Canvas canvas;
        canvas.scaleMode = c.mode;
        EXPECT_FLOAT_EQ(canvas.scaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(LayoutTest, AnchorsPivotSizeAndOffsetPlaceAnElementInItsParent) {
    const engine::ui::Rect parent{{0, 0}, {1000, 2000}};
    engine::ui::RectTransform corner;  // a 200 x 100 badge 10 px in from the top right
    corner.setAnchor({1, 1});
    corner.pivot = {1, 1};
    corner.size = {200, 100};
    corner.anchoredPosition = {-10, -10};
    auto p = engine::ui::place(parent, &corner);
    EXPECT_EQ(p.pivotPosition, glm::vec2(990, 1990));
    EXPECT_EQ(p.local.min, glm::vec2(-200, -100));
    EXPECT_EQ(p.local.max, glm::vec2(0, 0));

    engine::ui::RectTransform inset;
    inset.stretch(20);
    p = engine::ui::place(parent, &inset);
    EXPECT_EQ(p.local.size(), glm::vec2(960, 1960));
    EXPECT_EQ(p.pivotPosition, glm::vec2(500, 1000));

    p = engine::ui::place(parent, nullptr);  // no rect: fills the parent
    EXPECT_EQ(p.local.size(), glm::vec2(1000, 2000));
}

// On a screen taller than the reference, a badge anchored to the top right stays in the corner
// of the screen, and the transform's scale (what a pop-up tween changes) scales about the pivot.
TEST(LayoutTest, ElementsAnchoredToACornerFollowTheScreenAndScaleAboutTheirPivot) {
    RecordedWorld w(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "pivot": [1, 1], "size": [200, 100]}, {"type": "Image"}]},
        {"name": "Popup", "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform", "size": [400, 400]}, {"type": "Image"}]}
    ]}]})",
                    {}, {540, 1200});
    w.world->frames(1);
    const auto& nodes = engine::ui::UiSystem::current()->layout().nodes();
    ASSERT_EQ(nodes.size(), 3u);
    auto corner = [](const engine::ui::UiNode& n, glm::vec2 local) {
        return glm::vec2(n.toScreen * glm::vec3(local, 1));
    };
    // Scale 0.5: the badge is 100 x 50 screen pixels at the very top right of a 540 x 1200 screen.
    EXPECT_EQ(corner(nodes[1], nodes[1].rect.max), glm::vec2(540, 1200));
    EXPECT_EQ(corner(nodes[1], nodes[1].rect.min), glm::vec2(440, 1150));
    // The pop-up, 400 reference pixels at half scale, covers 100 screen pixels around the centre.
    EXPECT_EQ(corner(nodes[2], nodes[2].rect.min), glm::vec2(220, 550));
    EXPECT_EQ(corner(nodes[2], nodes[2].rect.max), glm::vec2(320, 650));
}

}  // namespace

namespace {

// The screen rectangle and uv rectangle of the quads the UI sent, in drawing order.
struct Quad {
    engine::ui::Rect screen, uv;
    const engine::Texture* texture;
};
std::vector<Quad> quads(const testing_support::RecordingDevice& device) {
    std::vector<Quad> out;
    for (const auto* call : device.of("screen"))
        for (size_t i = 0; i + 6 <= call->screenVertices.size(); i += 6) {
            Quad q{{glm::vec2(1e9f), glm::vec2(-1e9f)},
                   {glm::vec2(1e9f), glm::vec2(-1e9f)},
                   call->texture.image};
            for (size_t k = i; k < i + 6; ++k) {
                const auto& v = call->screenVertices[k];
                q.screen = {glm::min(q.screen.min, v.position), glm::max(q.screen.max, v.position)};
                q.uv = {glm::min(q.uv.min, v.uv), glm::max(q.uv.max, v.uv)};
            }
            out.push_back(q);
        }
    return out;
}

// A 1080 x 1920 screen: reference pixels are screen pixels, y up.
TEST(UiDrawTest, FillAmountShowsTheLeftPartAndASpriteRectPicksItsRegionOfTheTexture) {
    RecordedWorld w(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "size": [800, 40]}, {"type": "Image", "fillAmount": 0.25}]},
        {"name": "Icon", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "size": [100, 50]},
                                        {"type": "Image", "spriteRect": [64, 0, 64, 32]}]}
    ]}]})",
                    {}, {1080, 1920});
    auto sheet = std::make_shared<engine::Texture>(256, 128, std::vector<uint8_t>(256 * 128 * 4, 255));
    w.get<engine::ui::Image>("Canvas/Icon").texture = sheet;
    w.world->frames(1);
    const auto q = quads(w.device());
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].screen.min, glm::vec2(140, 940));  // the bar's left quarter
    EXPECT_EQ(q[0].screen.max, glm::vec2(340, 980));
    EXPECT_EQ(q[0].uv.max.x, 0.25f);
    EXPECT_EQ(q[1].texture, sheet.get());
    // Pixels 64..128 across and the top 32 rows: v runs from the bottom of the texture.
    EXPECT_EQ(q[1].uv.min, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(q[1].uv.max, glm::vec2(0.5f, 1.0f));
}

// Texts sit in their rectangles by their alignment, in whole pixels.
TEST(UiDrawTest, TextIsPlacedInItsRectangleByItsAlignment) {
    struct Case {
        const char* alignment;
        bool left, right, top, bottom;  // which edges of the rectangle the text touches
    };
    const Case cases[] = {{"UpperLeft", true, false, true, false},
                          {"MiddleCenter", false, false, false, false},
                          {"LowerRight", false, true, false, true}};
    for (const Case& c : cases) {
        RecordedWorld w(
            std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "RectTransform", "size": [600, 300]},
                                             {"type": "Text", "text": "Hi", "fontSize": 60, "alignment": ")") +
                c.alignment + R"("}]}]}]})",
            {}, {1080, 1920});
        w.world->frames(1);
        const auto q = quads(w.device());
        ASSERT_EQ(q.size(), 1u) << c.alignment;
        const engine::ui::Rect& r = q[0].screen;  // the rectangle is 240..840 by 810..1110
        EXPECT_EQ(r.min.x == 240.0f, c.left) << c.alignment;
        EXPECT_EQ(r.max.x == 840.0f, c.right) << c.alignment;
        EXPECT_EQ(r.max.y == 1110.0f, c.top) << c.alignment;
        EXPECT_EQ(r.min.y == 810.0f, c.bottom) << c.alignment;
        EXPECT_EQ(r.min, glm::round(r.min)) << c.alignment;
        EXPECT_GT(r.size().x, 40.0f);
        EXPECT_LT(r.size().x, 200.0f);
        if (!c.left && !c.right) {
            EXPECT_NEAR(r.center().x, 540.0f, 1.0f);
        }
        if (!c.top && !c.bottom) {
            EXPECT_NEAR(r.center().y, 960.0f, 1.0f);
        }
    }
}

}  // namespace
