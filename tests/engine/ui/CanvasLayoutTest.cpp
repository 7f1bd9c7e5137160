#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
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
        {{1080, 1920}, M::Fit, 1.0f},     {{540, 960}, M::Fit, 0.5f},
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
    auto corner = [](const engine::ui::UiNode& n, glm::vec2 local) { return glm::vec2(n.toScreen * glm::vec3(local, 1)); };
    // Scale 0.5: the badge is 100 x 50 screen pixels at the very top right of a 540 x 1200 screen.
    EXPECT_EQ(corner(nodes[1], nodes[1].rect.max), glm::vec2(540, 1200));
    EXPECT_EQ(corner(nodes[1], nodes[1].rect.min), glm::vec2(440, 1150));
    // The pop-up, 400 reference pixels at half scale, covers 100 screen pixels around the centre.
    EXPECT_EQ(corner(nodes[2], nodes[2].rect.min), glm::vec2(220, 550));
    EXPECT_EQ(corner(nodes[2], nodes[2].rect.max), glm::vec2(320, 650));
}

}  // namespace
