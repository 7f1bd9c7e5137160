/*
 * Checks two page components in a running engine: one holds an element over an object of the
 * scene, the other sets an idle frame rate while its page is active. SetUp writes a scene into a
 * temporary folder and loads it with the page inactive, so a test activates the page before it
 * looks for an effect. The expected place comes from projecting the object with the main camera,
 * the actual one from the UI layout.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

// Two helpers pages use: an element kept over an object of the scene, and a frame-rate cap while
// a page shows.

namespace {

class PageHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        dir.write("scene.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8}]},
            {"name": "Pin", "position": [2, -3, 0]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Page", "active": false, "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                    {"type": "FrameRateWhileShown", "framesPerSecond": 24}], "children": [
                    {"name": "Hand", "components": [
                        {"type": "RectTransform", "pivot": [0.5, 1], "size": [100, 100]},
                        {"type": "FollowWorldObject", "targetPath": "Pin", "offset": [0, -40]}]}]}]}
        ]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->loadScene("scene.json");
    }
    // The hand's pivot is [0.5, 1], so the point is the middle of the rectangle's max.y edge,
    // which toScreen turns into pixels. Throws when no layout node belongs to the hand.
    glm::vec2 handPivotOnScreen() {
        const engine::GameObject* hand = world->engine().find("Canvas/Page/Hand");
        for (const auto& node : engine::ui::UiSystem::current()->layout().nodes())
            if (node.object == hand)
                return glm::vec2(node.toScreen * glm::vec3(0.5f * (node.rect.min.x + node.rect.max.x), node.rect.max.y, 1.0f));
        throw std::runtime_error("the hand is not laid out");
    }

    // Declared before the world, so it is destroyed after it and the folder outlasts the engine
    // that loads from it.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(PageHelpersTest, AFollowingElementStaysOverItsObjectOnScreensOfAnyShape) {
    world->engine().find("Canvas/Page")->setActive(true);
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1080), glm::ivec2(300, 900)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        world->engine().screen().setSize(size.x, size.y);
        world->frames(2);
        const glm::vec3 pin = engine::Camera::main()->worldToScreenPoint({2, -3, 0});
        // The smaller ratio to 1080 x 1920 wins: 540 x 960 gives 0.5, so the offset of 40 becomes
        // 20 pixels, while 300 x 900 is bound by its width at about 0.278, or 11 pixels.
        const float scale = std::min(size.x / 1080.0f, size.y / 1920.0f);
        const glm::vec2 pivot = handPivotOnScreen();
        EXPECT_NEAR(pivot.x, pin.x, 0.5f);
        EXPECT_NEAR(pivot.y, pin.y - 40.0f * scale, 0.5f);
    }
    // The object moves; the element goes with it.
    world->engine().find("Pin")->transform().setPosition({-1, 2, 0});
    world->frames(2);
    EXPECT_NEAR(handPivotOnScreen().x, engine::Camera::main()->worldToScreenPoint({-1, 2, 0}).x, 0.5f);
}

TEST_F(PageHelpersTest, APageAsksForItsFrameRateOnlyWhileItShows) {
    engine::Application& application = world->engine().application();
    EXPECT_EQ(application.idleFrameRate(), 0);
    world->engine().find("Canvas/Page")->setActive(true);
    // No frame runs between the activation and this read, so the rate has to change within
    // setActive itself.
    EXPECT_EQ(application.idleFrameRate(), 24);
    world->engine().find("Canvas/Page")->setActive(false);
    EXPECT_EQ(application.idleFrameRate(), 0);
}

}  // namespace
