#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using testing_support::GlWorld;
using testing_support::RecordedWorld;

namespace {

// Translucent cards piled over a camera's background, with a small badge in the middle of the
// pile that a test can move: a pop-up over a page, with one thing on it that animates.
// With `covered`, an opaque page background hides the camera's picture.
std::string pile(const char* badgeColor = "#ff000080", bool covered = false) {
    return std::string(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographic": true, "backgroundColor": "#204060"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)") +
           (covered ? R"({"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                           {"type": "Image", "color": "#402060"}]},)"
                    : "") +
           R"(
            {"name": "Page", "components": [{"type": "RectTransform", "size": [900, 1500]},
                                            {"type": "Panel", "color": "#ffffff60", "cornerRadius": 80}]},
            {"name": "Card", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "size": [800, 900]},
                                            {"type": "Panel", "color": "#30c06080", "cornerRadius": 60}]},
            {"name": "Badge", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "size": [160, 160]},
                                             {"type": "Image", "color": ")" +
           badgeColor + R"("}]},
            {"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                           {"type": "Image", "color": "#00000060"}]},
            {"name": "PopUp", "components": [{"type": "RectTransform", "size": [700, 700]},
                                             {"type": "Panel", "color": "#8040c0c0", "cornerRadius": 90}]}]}
    ]})";
}

engine::ui::UiSystem& uiOf(engine::Engine& engine) { return *engine.system<engine::ui::UiSystem>(); }

// A UI drawn from its pictures looks as it does drawn shape by shape: all of it still, a small
// part in the middle moving (the picture patched where it was and is), or a large part moving
// (pictures below and above it); over the scene, or on an opaque page that hides it.
TEST(StillLayerTest, PicturesOfTheStillUiGiveTheFrameItsShapesGive) {
    struct Case {
        const char* mover;
        bool covered;
    };
    for (const Case& c : {Case{"", false}, Case{"Canvas/Badge", false}, Case{"Canvas/PopUp", false},
                          Case{"", true}, Case{"Canvas/Badge", true}, Case{"Canvas/PopUp", true}}) {
        const char* mover = c.mover;
        SCOPED_TRACE(std::string(*mover ? mover : "all still") + (c.covered ? " on an opaque page" : ""));
        GlWorld gl(pile("#ff000080", c.covered), {}, {540, 960});
        engine::ui::RectTransform* moving = *mover ? &gl.world.get<engine::ui::RectTransform>(mover) : nullptr;
        const glm::vec2 home = moving ? moving->anchoredPosition : glm::vec2(0.0f);
        const auto drawn = gl.shoot(1);  // the first frame has nothing to compare with
        ASSERT_EQ(uiOf(gl.world.engine()).lastPiecesFromPictures(), 0u);
        std::shared_ptr<engine::Texture> kept;
        for (int frame = 0; frame < 4; ++frame) {
            if (moving) moving->anchoredPosition = home + glm::vec2(frame % 2 ? 0.0f : 6.0f, 0.0f);
            kept = gl.shoot(1);
        }
        if (moving) {
            moving->anchoredPosition = home;
            kept = gl.shoot(1);
        }
        EXPECT_GT(uiOf(gl.world.engine()).lastPiecesFromPictures(), 0u);
        int off = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                const auto a = testing_support::at(*drawn, x, y), b = testing_support::at(*kept, x, y);
                off += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
            }
        EXPECT_EQ(off, 0);
    }
}

// What each frame asks of the device: drawn straight, then once into pictures, then only the
// pictures, and the pictures drawn again when what they show changes.
TEST(StillLayerTest, StillRunsComeFromPicturesUntilTheyChange) {
    RecordedWorld w(pile());
    auto& device = w.device();
    const engine::RenderTexture* screen = &w.renderer->screen();
    auto screenCalls = [&](bool onScreen) {
        size_t n = 0;
        for (const auto* c : device.of("screen")) n += (c->target == screen) == onScreen;
        return n;
    };
    auto frame = [&] {
        device.calls.clear();
        w.world->frames(1);
    };

    frame();
    EXPECT_GT(screenCalls(true), 0u);
    EXPECT_EQ(screenCalls(false), 0u);
    EXPECT_TRUE(device.of("layer").empty());

    frame();  // the same as the first: drawn into pictures, which are laid on the screen
    EXPECT_GT(screenCalls(false), 0u);
    EXPECT_EQ(device.of("layer").size(), 1u);

    frame();  // the same again: only the picture
    EXPECT_EQ(screenCalls(false), 0u);
    EXPECT_EQ(screenCalls(true), 0u);
    ASSERT_EQ(device.of("layer").size(), 1u);
    EXPECT_EQ(device.of("layer")[0]->target, screen);

    // The badge changes colour every frame: the UI stays one picture, and only the badge's square
    // of it is drawn again, clipped to it, before the picture is laid on the screen.
    auto& badge = w.get<engine::ui::Image>("Canvas/Badge");
    badge.color.g = 0.5f;
    frame();
    badge.color.g = 0.6f;
    frame();
    badge.color.g = 0.7f;
    frame();
    ASSERT_EQ(device.of("layer").size(), 1u);
    EXPECT_EQ(screenCalls(true), 0u);
    ASSERT_GT(screenCalls(false), 0u);
    // The badge is 160 reference pixels wide, 400 below the middle: 80 screen pixels, x 230..310
    // and y 240..320 from the bottom.
    const glm::ivec4 square(230, 240, 80, 80);
    for (const auto* c : device.of("screen")) {
        ASSERT_TRUE(c->clip.has_value());
        EXPECT_LE(c->clip->x, square.x);
        EXPECT_LE(c->clip->y, square.y);
        EXPECT_GE(c->clip->x + c->clip->z, square.x + square.z);
        EXPECT_GE(c->clip->y + c->clip->w, square.y + square.w);
        EXPECT_LT(c->clip->z * c->clip->w, 2 * square.z * square.w);
    }
    const auto clears = device.of("clear");
    ASSERT_EQ(clears.size(), 2u);  // the screen's, and the square's in the picture
    EXPECT_TRUE(clears[1]->clip.has_value());

    // A large part that changes (the whole pop-up moves) is drawn as it is, between pictures
    // of what lies below and above it.
    auto& popUp = w.get<engine::ui::RectTransform>("Canvas/PopUp");
    auto& page = w.get<engine::ui::RectTransform>("Canvas/Page");
    for (float x : {4.0f, 8.0f, 12.0f}) {
        page.anchoredPosition.x = x;
        popUp.anchoredPosition.x = x;
        frame();
    }
    EXPECT_GT(screenCalls(true), 0u);
}

// A picture changed in place, or one rendered by a camera, is never taken from a stale copy.
TEST(StillLayerTest, ATextureThatChangesIsDrawnAgain) {
    RecordedWorld w(pile());
    auto texture = std::make_shared<engine::Texture>(2, 2, std::vector<uint8_t>(16, 255));
    w.get<engine::ui::Image>("Canvas/Badge").texture = texture;
    w.world->frames(3);
    auto& device = w.device();
    device.calls.clear();
    w.world->frames(1);
    ASSERT_EQ(device.of("screen").size(), 0u);

    texture->setPixels(2, 2, std::vector<uint8_t>(16, 40));
    device.calls.clear();
    w.world->frames(1);
    bool badgeDrawn = false;
    for (const auto* c : device.of("screen")) badgeDrawn |= c->texture.image == texture.get();
    EXPECT_TRUE(badgeDrawn);
}

// Under a page that hides the whole screen no camera draws to it; under a see-through one they do.
TEST(StillLayerTest, AnOpaqueFullScreenPageHidesTheScene) {
    struct Case {
        const char* pageColor;
        bool sceneDrawn;
    };
    for (const Case& c : {Case{"#102030", false}, Case{"#10203080", true}}) {
        SCOPED_TRACE(c.pageColor);
        RecordedWorld w(std::string(R"({"objects": [
            {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "materials/Red"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Page", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                                {"type": "Image", "color": ")") +
                            c.pageColor + R"("}]}]}]})",
                        {{"resources/materials/Red.json", R"({"shader": "unlit", "color": "#ff0000"})"}});
        w.world->frames(1);
        EXPECT_EQ(!w.device().of("meshes").empty(), c.sceneDrawn);
        EXPECT_EQ(w.renderer->lastFrame().sceneHidden, !c.sceneDrawn);
        EXPECT_FALSE(w.device().of("screen").empty());
    }
}

// A page with a badge on it and a pop-up over both. Sizes and places are in reference pixels
// (half a screen pixel); the pop-up is 700 square with corners rounded by 90.
std::string underPopUp(const char* popUpColor, glm::vec2 badgeAt, float badgeSize) {
    return std::string(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "orthographic": true}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                            {"type": "Image", "color": "#402060"}]},
            {"name": "Badge", "components": [{"type": "RectTransform", "anchoredPosition": [)") +
           std::to_string(badgeAt.x) + ", " + std::to_string(badgeAt.y) + R"(], "size": [)" + std::to_string(badgeSize) +
           ", " + std::to_string(badgeSize) + R"(]},
                                             {"type": "Image", "color": "#ff0000"}]},
            {"name": "PopUp", "components": [{"type": "RectTransform", "size": [700, 700]},
                                             {"type": "Panel", "color": ")" +
           popUpColor + R"(", "cornerRadius": 90}]}]}
    ]})";
}

// A badge that changes under an opaque pop-up's face changes no pixel, so the UI's picture is laid
// on the screen as it is; where any of it may show (past a rounded corner, under a see-through
// face) the picture is patched. Either way the frame is the one its shapes give, also once the
// pop-up has gone.
TEST(StillLayerTest, WhatChangesUnderAnOpaqueFaceIsNotDrawnAgain) {
    struct Case {
        const char* name;
        const char* popUpColor;
        glm::vec2 badgeAt;
        float badgeSize;
        bool patched;
    };
    for (const Case& c : {Case{"under the face", "#8040c0", {0, 0}, 160, false},
                          // Inside the pop-up's square, but past the curve of its corner.
                          Case{"in a rounded corner", "#8040c0", {-330, 330}, 30, true},
                          Case{"under a see-through face", "#8040c0f0", {0, 0}, 160, true}}) {
        SCOPED_TRACE(c.name);
        const std::string scene = underPopUp(c.popUpColor, c.badgeAt, c.badgeSize);
        RecordedWorld w(scene);
        auto& badge = w.get<engine::ui::Image>("Canvas/Badge");
        const engine::RenderTexture* screen = &w.renderer->screen();
        w.world->frames(3);
        size_t intoPicture = 0;
        for (float g : {0.2f, 0.4f, 0.6f}) {
            badge.color.g = g;
            w.device().calls.clear();
            w.world->frames(1);
            for (const auto* call : w.device().of("screen")) intoPicture += call->target != screen;
            EXPECT_EQ(w.device().of("layer").size(), 1u);
        }
        EXPECT_EQ(intoPicture > 0, c.patched);

        // The same on the GPU path, pixel for pixel against a fresh drawing of the same state.
        GlWorld gl(scene, {}, {540, 960});
        auto& glBadge = gl.world.get<engine::ui::Image>("Canvas/Badge");
        auto& popUp = gl.world.get<engine::ui::RectTransform>("Canvas/PopUp");
        gl.shoot(2);
        for (float g : {0.2f, 0.4f, 0.6f}) {
            glBadge.color.g = g;
            gl.shoot(1);
        }
        popUp.anchoredPosition.x = 2000.0f;  // away: the badge as it is now shows
        const auto kept = gl.shoot(1);
        GlWorld fresh(scene, {}, {540, 960});
        fresh.world.get<engine::ui::Image>("Canvas/Badge").color.g = 0.6f;
        fresh.world.get<engine::ui::RectTransform>("Canvas/PopUp").anchoredPosition.x = 2000.0f;
        const auto drawn = fresh.shoot(1);
        int off = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                const auto a = testing_support::at(*drawn, x, y), b = testing_support::at(*kept, x, y);
                off += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
            }
        EXPECT_EQ(off, 0);
    }
}

TEST(StillLayerTest, AnOpaqueAreaHoldsOnlyRectanglesWithinItsRoundedCorners) {
    const engine::ui::OpaqueArea area{{0, 0}, {100, 60}, 20};
    struct Case {
        glm::vec2 low, high;
        bool inside;
    };
    for (const Case& c : {Case{{10, 10}, {90, 50}, true}, Case{{20, 0}, {80, 60}, true},  // the cross between corners
                          Case{{0, 20}, {100, 40}, true}, Case{{4, 4}, {50, 30}, false},  // a corner past the curve
                          Case{{7, 7}, {50, 30}, true},                                    // just inside it
                          Case{{-1, 10}, {50, 30}, false}, Case{{10, 10}, {90, 61}, false}}) {
        SCOPED_TRACE(testing::Message() << c.low.x << "," << c.low.y << " - " << c.high.x << "," << c.high.y);
        EXPECT_EQ(area.contains(c.low, c.high), c.inside);
    }
    EXPECT_FALSE(engine::ui::OpaqueArea{}.contains({0, 0}, {0, 0}));
}

}  // namespace
