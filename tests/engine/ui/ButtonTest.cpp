/*
 * Sends pointer events into a recorded world and checks which click handlers run as a result.
 * Bindings in the scene JSON call methods on a Recorder component, which writes each call to a
 * journal shared by the whole process; the tests read it back through a filter. A tap is a press
 * and a release with a frame run after each. Covered here are binding order, presses and releases
 * on different targets, overlapping pages, disabled or collapsed buttons, failing listeners and
 * bindings to unknown methods.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "support/Recorder.h"

using testing::ElementsAre;
using testing_support::RecordedWorld;
using testing_support::Recorder;

namespace {

// A 1080 x 1920 screen, so reference pixels are screen pixels. Two buttons side by side; a page
// (a full-screen image) that starts hidden over them; a button inside a pop-up scaled to nothing.
const char* kScene = R"({"objects": [
    {"name": "Handler", "components": [{"type": "Recorder", "label": "h"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Retry", "components": [
            {"type": "RectTransform", "anchoredPosition": [-200, 0], "size": [300, 150]},
            {"type": "Image", "color": "#ffffff"},
            {"type": "Button", "onClick": [{"target": "Handler", "method": "Ping"},
                                           {"target": "Handler", "method": "Count", "argument": 3}]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "RETRY", "raycastTarget": true}]}]},
        {"name": "Next", "components": [
            {"type": "RectTransform", "anchoredPosition": [200, 0], "size": [300, 150]},
            {"type": "Button", "onClick": [{"target": "Handler", "method": "Count", "argument": 9}]}]},
        {"name": "Page", "active": false, "components": [{"type": "Image", "color": "#00000080"}]},
        {"name": "Popup", "scale": [0, 0, 1], "components": [{"type": "RectTransform", "size": [1080, 1920]}], "children": [
            {"name": "Close", "components": [{"type": "Button", "onClick": [{"target": "Handler", "method": "Count", "argument": 1}]}]}]}
    ]}
]})";

class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The scene names "Recorder" as a component type, so the type is registered before the
        // world is built from it.
        Recorder::registerType();
        // The journal outlives each test, so entries from an earlier one have to go.
        Recorder::journal().clear();
        world = std::make_unique<RecordedWorld>(kScene, RecordedWorld::Files{}, glm::ivec2(1080, 1920));
        world->world->frames(1);
        // Cleared again after the first frame, so that a test starts with nothing from loading or
        // starting up.
        Recorder::journal().clear();
    }
    // The event is only queued by the push; the frame run afterwards lets the UI handle it before
    // the test goes on.
    void press(glm::vec2 at) {
        world->engine().input().pushPointerDown(at);
        world->world->frames(1);
    }
    void release(glm::vec2 at) {
        world->engine().input().pushPointerUp(at);
        world->world->frames(1);
    }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
    // What the handler was called for, without its own frame steps.
    std::vector<std::string> journal() {
        std::vector<std::string> calls;
        for (const auto& line : Recorder::journal())
            if (!line.ends_with(":update") && !line.ends_with(":start")) calls.push_back(line);
        return calls;
    }

    // The anchored offset counts from the screen centre at (540, 960): 540 - 200 = 340 here, and
    // 540 + 200 = 740 for Next.
    const glm::vec2 retry{340, 960};  // centre of Retry
    const glm::vec2 next{740, 960};
    std::unique_ptr<RecordedWorld> world;
};

TEST_F(ButtonTest, ATapRunsTheBindingsFromTheSceneFileInOrder) {
    tap(retry);  // lands on the label, which takes the pointer for the button it sits on
    EXPECT_THAT(journal(), ElementsAre("h:Ping", "h:Count3"));
    // Without this the second expectation would also see the two calls from Retry.
    Recorder::journal().clear();
    tap(next);  // no image: the button's own rectangle takes the pointer
    EXPECT_THAT(journal(), ElementsAre("h:Count9"));
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButtonThatWasPressed) {
    press(retry);
    // Compares addresses, so it must be this very button that is held, not just one with equal
    // settings.
    EXPECT_EQ(engine::ui::UiSystem::current()->heldButton(), &world->get<engine::ui::Button>("Canvas/Retry"));
    release(next);
    // The reverse case: a release over a button must not click when the press began elsewhere. The
    // point lies between and below both buttons.
    press({540, 300});  // down on nothing, up on a button
    release(next);
    EXPECT_TRUE(journal().empty());
}

TEST_F(ButtonTest, AShownPageOnTopTakesThePointerSoTheButtonUnderItIsNotPressed) {
    auto* ui = engine::ui::UiSystem::current();
    EXPECT_FALSE(ui->isOverUi({540, 300}));
    // The page stands after both buttons among the canvas children and so lies over them. It has
    // an image but no button, so it takes the tap without any handler running.
    world->object("Canvas/Page").setActive(true);
    world->world->frames(1);
    EXPECT_TRUE(ui->isOverUi({540, 300}));
    tap(retry);
    EXPECT_TRUE(journal().empty());
    world->object("Canvas/Page").setActive(false);
    world->world->frames(1);
    // The same tap works once the page is hidden, which shows that the page alone was blocking it.
    tap(retry);
    EXPECT_THAT(journal(), ElementsAre("h:Ping", "h:Count3"));
}

TEST_F(ButtonTest, NonInteractableButtonsAndCollapsedPopUpsDoNotClick) {
    auto* button = &world->get<engine::ui::Button>("Canvas/Retry");
    button->interactable = false;
    tap(retry);
    EXPECT_TRUE(journal().empty());
    // The tint has to follow the flag too, so the player can see that the button is disabled.
    EXPECT_EQ(button->tint(false), button->disabledColor);
    button->interactable = true;

    tap({540, 1500});  // inside the pop-up's full-screen rectangle, but it is scaled to nothing
    EXPECT_TRUE(journal().empty());
    // At full scale the pop-up covers the screen, and Close, which has no rectangle of its own,
    // fills it. The same point that missed before now hits.
    world->object("Canvas/Popup").transform().setLocalScale({1, 1, 1});
    world->world->frames(1);
    tap({540, 1500});
    EXPECT_THAT(journal(), ElementsAre("h:Count1"));
}

TEST_F(ButtonTest, ListenersFromCodeRunAfterTheBindingsAndAFailureDoesNotStopTheRest) {
    auto* button = &world->get<engine::ui::Button>("Canvas/Next");
    // Has to exist before the tap, since the failure is logged while the click is handled.
    testing_support::LogCapture log;
    button->addListener([] { throw std::runtime_error("boom"); });
    // Writes to the same journal as the bindings, so one list shows the order of both kinds of
    // handler. It is added after the throwing listener and must still run.
    button->addListener([] { Recorder::journal().push_back("listener"); });
    tap(next);
    EXPECT_THAT(journal(), ElementsAre("h:Count9", "listener"));
    EXPECT_TRUE(log.contains("a click listener of 'Canvas/Next' failed: boom"));
}

// Uses no fixture because the scene needs no Recorder. The error must come from `loadScene`
// itself, before any click, and name both the object and the method.
TEST(ButtonBindingTest, ABindingToAMissingMethodStopsTheSceneFileWithItsName) {
    testing_support::TempDir dir;
    dir.write("scene.json", R"({"objects": [{"name": "B", "components": [
        {"type": "Button", "onClick": [{"target": "B", "method": "Nope"}]}]}]})");
    testing_support::TestWorld world(dir.path());
    try {
        world.loadScene("scene.json");
        FAIL() << "loaded";
    } catch (const engine::FatalError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("no component of 'B' has a method 'Nope'"));
    }
}

}  // namespace
