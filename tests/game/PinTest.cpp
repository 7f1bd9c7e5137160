/*
 * Plays one level that holds a pin of every kind and checks how they answer taps and drags. Input
 * takes the player's route: a pin's world position is turned into screen pixels by the game's
 * camera, a scripted touch is put there, and frames are run so that the touch finds the pin's
 * collider. The tests then read positions and the public flags of the pin components. Pins that
 * share a group toggle the one _switch of its MainPinHandler, and a pin can lock another, so a
 * tap's effect is often read on a different object than the one touched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/render/Camera.h"
#include "game/LevelFixture.h"
#include "game/hud/PlayAreaUIHandler.h"
#include "game/level/GameManager.h"
#include "game/pins/MainPinHandler.h"
#include "game/pins/PinPathMover.h"
#include "game/pins/PinPuller.h"
#include "game/pins/PinPullerType2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

// Pins of every kind in one level, apart from each other on the screen.
const char* kPins = R"({"name": "Level", "components": [{"type": "LevelInfo"}], "children": [
  {"name": "Puller", "position": [-2, 5, 0],
   "components": [{"type": "MainPinHandler", "MainObj": "Puller/Body", "targetPoint": "Puller/Out"}],
   "children": [
     {"name": "Body", "scale": [1, 0.4, 1], "components": [{"type": "PinPuller", "pinToFreez": "Locked/Body", "freezPinToOrigin": true},
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
     {"name": "Out", "position": [2, 0, 0]}]},
  {"name": "Locked", "position": [2, 5, 0],
   "components": [{"type": "MainPinHandler", "MainObj": "Locked/Body", "targetPoint": "Locked/Out"}],
   "children": [
     {"name": "Body", "scale": [1, 0.4, 1], "components": [{"type": "PinPuller"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
     {"name": "Out", "position": [0, 2, 0]}]},
  {"name": "Twin", "position": [-2, 2, 0],
   "components": [{"type": "MainPinHandler", "MainObj": "Twin/Front", "targetPoint": "Twin/Out"}],
   "children": [
     {"name": "Front", "components": [{"type": "PinPuller"}, {"type": "BoxCollider"}]},
     {"name": "Back", "position": [0, 0, 2], "components": [{"type": "PinPuller"}, {"type": "BoxCollider"}]},
     {"name": "Out", "position": [0, 3, 0]}]},
  {"name": "Handled", "position": [2, 2, 0],
   "components": [{"type": "MainPinHandler", "MainObj": "Handled", "targetPoint": "Handled/Out"}, {"type": "PinPuller"}],
   "children": [{"name": "Handle", "components": [{"type": "BoxCollider"}]}, {"name": "Out", "position": [0, 3, 0]}]},
  {"name": "Slider", "position": [-2, -1, 0],
   "components": [{"type": "MainPinHandler", "MainObj": "Slider/Body", "targetPoint": "Slider/Aim"}],
   "children": [
     {"name": "Body", "components": [{"type": "PinPuller", "_pinType": "dragger", "dragOrig": "Slider/Start", "dragEnd": "Slider/End"},
        {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
     {"name": "Start"}, {"name": "End", "position": [3, 0, 0]}, {"name": "Aim", "position": [4, 0, 0]}]},
  {"name": "Turner", "position": [2, -4, 0], "rotation": [0, 0, 10],
   "components": [{"type": "MainPinHandler", "MainObj": "Turner", "targetPoint": "TurnTo"}, {"type": "PinPullerType2"},
                  {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"name": "TurnTo", "rotation": [0, 0, 80]},
  {"name": "Mover", "tag": "Pin", "position": [-2, -5, 0],
   "components": [{"type": "PinPathMover", "pathMoveObj": "Mover", "pathPoints": ["P1", "P2"]},
                  {"type": "Rigidbody2D", "isKinematic": true}, {"type": "BoxCollider2D"}]},
  {"name": "P1", "position": [-2, -6, 0]}, {"name": "P2", "position": [-1, -6, 0]}
]})";

// The framework builds a new object of this class for each test, so every test begins with a
// freshly loaded level and its pins at their starting places.
class PinTest : public testing::Test {
protected:
    // Level 2 is selected, which is why the helper below looks under Levels/Level2. The level is
    // running by the time a test body begins.
    PinTest() : level(kPins, 2) { level.start(); }

    engine::GameObject& object(const std::string& path) { return level.object("Levels/Level2/" + path); }
    // Pixels under the object's present position, with the depth dropped. It has to be asked for
    // again after a pin has moved, and it needs a started level, since the camera comes from the
    // GameManager.
    glm::vec2 screenOf(const std::string& path) {
        return glm::vec2(GameManager::Instance->PlayAreaCamera->worldToScreenPoint(object(path).transform().position()));
    }
    void tap(const std::string& path) {
        // The scripted input is a temporary that is gone after this line; the tap waits in the
        // engine's input until frames are run. Two frames are enough for the pin to react, so it
        // may already be moving when tap() returns.
        engine::ScriptedInput(level.engine().input()).tap(screenOf(path));
        level.world().frames(2);
    }
    glm::vec3 at(const std::string& path) { return object(path).transform().position(); }

    testing_support::LevelFixture level;
};

// Puller stands at x = -2 and its Out point lies 2 units to the right, so the body travels to x =
// 0. Half a second leaves ample time for either way.
TEST_F(PinTest, ATapPullsThePinOutAtTwentyFiveUnitsASecondAndTheNextPushesItBack) {
    tap("Puller/Body");
    EXPECT_TRUE(object("Puller").getComponent<MainPinHandler>()->_switch);
    // Checked right after the tap, while the body is still on its way: it has left -2.
    EXPECT_GT(at("Puller/Body").x, -2.0f);
    level.world().seconds(0.5);
    EXPECT_NEAR(at("Puller/Body").x, 0.0f, 1e-4);  // 2 units out: there after 0.08 s
    tap("Puller/Body");
    level.world().seconds(0.5);
    EXPECT_NEAR(at("Puller/Body").x, -2.0f, 1e-4);
}

// Covers both kinds of touch test, as Puller has a 3D collider and Mover a 2D one. The page is
// made after the level has started, and must still win over the pins beneath it.
TEST_F(PinTest, APageOverTheLevelTakesTheTapAwayFromThePins) {
    engine::GameObject& canvas = level.engine().createObject("Canvas");
    canvas.addComponent<engine::ui::Canvas>();
    level.engine().createObject("Page", &canvas).addComponent<engine::ui::Image>();  // fills the screen
    tap("Puller/Body");
    tap("Mover");
    EXPECT_FALSE(object("Puller/Body").getComponent<PinPuller>()->pinTriggered);
    EXPECT_FALSE(object("Mover").getComponent<PinPathMover>()->pinTriggered);
}

// In the level, Puller's body names Locked's body in pinToFreez and sets freezPinToOrigin, so the
// chosen end is the one where Locked began.
TEST_F(PinTest, ATapThatLocksAnotherPinSendsItToTheChosenEndForGood) {
    tap("Puller/Body");
    const PinPuller& locked = *object("Locked/Body").getComponent<PinPuller>();
    EXPECT_TRUE(locked.isPinFreezed);
    // The lock marks the other pin as triggered too, although no finger has touched it.
    EXPECT_TRUE(locked.pinTriggered);
    tap("Locked/Body");  // ignored: it stays in
    level.world().seconds(0.3);
    // 5 is Locked's starting height; had the tap worked, the body would be on its way to Out at 7.
    EXPECT_NEAR(at("Locked/Body").y, 5.0f, 1e-4);
    EXPECT_FALSE(object("Locked").getComponent<MainPinHandler>()->_switch);
}

TEST_F(PinTest, ALockedPinShowsItsPadlockAndShakesItWhenTappedInsteadOfDoingNothingUnseen) {
    // The padlock as the game ships it.
    for (const char* file : {"pins/LockMark.json", "materials/lock.json", "materials/lock_shackle.json"}) {
        std::ifstream in(app::defaultAssetsDir() / "resources" / file);
        // Without this stop a file that can't be opened would be copied as empty text, and the
        // test would fail later for a less obvious reason.
        ASSERT_TRUE(in) << file;
        std::ostringstream text;
        text << in.rdbuf();
        // The fixture's directory holds nothing but its own small files, so the padlock's are
        // added. The level is already running, but the padlock is not needed until the tap that
        // locks the pin.
        level.dir.write(std::string("resources/") + file, text.str());
    }
    const PinPuller& locked = *object("Locked/Body").getComponent<PinPuller>();
    EXPECT_FALSE(locked.LockMark) << "not locked yet";
    tap("Puller/Body");
    ASSERT_TRUE(locked.LockMark);
    engine::GameObject& mark = *locked.LockMark;
    EXPECT_TRUE(mark.activeInHierarchy());
    EXPECT_GT(mark.childCount(), 0u);
    // On the pin's body, in front of it as the camera sees it.
    EXPECT_NEAR(mark.transform().position().x, at("Locked/Body").x, 1e-4);
    EXPECT_NEAR(mark.transform().position().y, at("Locked/Body").y, 1e-4);
    // The camera stands at z = -20, so a smaller z is nearer to it.
    EXPECT_LT(mark.transform().position().z, at("Locked/Body").z);
    EXPECT_FALSE(object("Puller/Body").getComponent<PinPuller>()->LockMark) << "the pin that locks is not locked";

    tap("Locked/Body");
    EXPECT_TRUE(engine::tween::isTweening(mark));
    // A shake passes through its rest position again and again, so one frame could catch it at
    // zero. The largest sideways distance over 30 frames, half a second, shows the movement
    // reliably.
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        level.world().frames(1);
        widest = std::max(widest, std::abs(mark.transform().position().x - at("Locked/Body").x));
    }
    EXPECT_GT(widest, 0.1f) << "it shakes";
    // Together with the frames above this makes 0.8 seconds, by which time the shake must be over.
    level.world().seconds(0.3);
    EXPECT_NEAR(mark.transform().position().x, at("Locked/Body").x, 1e-3) << "and comes back to rest on the pin";
    EXPECT_NEAR(at("Locked/Body").y, 5.0f, 1e-4) << "the pin itself stays where the lock sent it";
}

// Back lies 2 units behind Front at the same x and y, so one tap goes through both colliders. Each
// flips the group's _switch, from false to true and back to false, and the pin stays at y = 2
// instead of leaving for Out at 5.
TEST_F(PinTest, TwoTouchAreasOfOneGroupHitByOneTapToggleTwice) {
    tap("Twin/Front");
    EXPECT_FALSE(object("Twin").getComponent<MainPinHandler>()->_switch);
    level.world().seconds(0.3);
    EXPECT_NEAR(at("Twin/Front").y, 2.0f, 1e-4);
}

// Handled carries the PinPuller but its collider sits on the child Handle, and neither has a
// Rigidbody. The hit therefore counts for Handle, which has no pin component. The other way of
// building a pin, with body and collider on one object, is what the remaining tests tap.
TEST_F(PinTest, AColliderOnAChildWithoutItsOwnBodyIsNotThePin) {
    tap("Handled/Handle");
    EXPECT_FALSE(object("Handled").getComponent<PinPuller>()->pinTriggered);
}

TEST_F(PinTest, TheFirstTouchOnAPinTakesTheHelpAway) {
    // Flag and panel are both switched on by hand, so the checks at the end prove that the touch
    // cleared the two of them and not that they were off all along.
    PlayAreaUIHandler::_Instance->b_IsHelpActive = true;
    PlayAreaUIHandler::_Instance->G_HelpMain->setActive(true);
    tap("Puller/Body");
    EXPECT_FALSE(PlayAreaUIHandler::_Instance->b_IsHelpActive);
    EXPECT_FALSE(PlayAreaUIHandler::_Instance->G_HelpMain->activeSelf());
}

// The track runs from Start at x = -2 to End at x = 1. Aim, at x = 2, is the group's target point
// but does not limit the drag.
TEST_F(PinTest, AHorizontalDragMovesOneUnitPerFiftyPixelsAndStopsAtTheTrackEnds) {
    struct Case {
        float pixels;
        float x;
    };
    // The order matters, because each drag starts where the last one ended. 100 pixels are 2
    // units, from -2 to 0; 500 would be 10 units but stop at 1; -300 would be 6 units back, to -5,
    // but stop at -2.
    for (const Case& c : {Case{100, 0.0f}, Case{500, 1.0f}, Case{-300, -2.0f}}) {
        // Taken anew for each case, since the finger has to land on the pin where it is now.
        const glm::vec2 from = screenOf("Slider/Body");
        engine::ScriptedInput(level.engine().input()).drag(from, from + glm::vec2(c.pixels, 0), 10);
        level.world().frames(13);
        // From wherever the last drag left it: -2, then 0, then the far end 1, then back to -2.
        EXPECT_NEAR(at("Slider/Body").x, c.x, 1e-3) << "drag by " << c.pixels;
    }
}

// Turner begins at 10 degrees and TurnTo stands at 80, so the turn never crosses 0 and the angle
// can be compared directly. It turns about its own position, so the second tap lands on it at the
// same pixels.
TEST_F(PinTest, TheTurningPinBlendsItsAnglesTowardTheTargetAndBack) {
    tap("Turner");
    level.world().seconds(1.5);
    EXPECT_NEAR(object("Turner").transform().eulerAngles().z, 80.0f, 0.1f);
    tap("Turner");
    level.world().seconds(1.5);
    EXPECT_NEAR(object("Turner").transform().eulerAngles().z, 10.0f, 0.1f);
}

// Mover starts at (-2, -5), goes down to P1 at (-2, -6) and across to P2 at (-1, -6), 2 units in
// all.
TEST_F(PinTest, APathPinRunsToItsLastWaypointStopsAndRunsBackOnTheNextTap) {
    PinPathMover& mover = *object("Mover").getComponent<PinPathMover>();
    tap("Mover");
    EXPECT_TRUE(mover.pinTriggered);
    level.world().seconds(1.0);
    EXPECT_FALSE(mover.pinTriggered);
    // Index 1 is P2, the last of the two waypoints.
    EXPECT_EQ(mover.myPathIndex, 1);
    EXPECT_NEAR(glm::distance(at("Mover"), glm::vec3(-1, -6, 0)), 0.0f, 0.1f);
    tap("Mover");
    level.world().seconds(1.0);
    EXPECT_FALSE(mover.pinTriggered);
    // The way back ends at the first waypoint, P1, and not at the place where the pin stood before
    // its first tap.
    EXPECT_EQ(mover.myPathIndex, 0);
    EXPECT_NEAR(glm::distance(at("Mover"), glm::vec3(-2, -6, 0)), 0.0f, 0.1f);
}

TEST_F(PinTest, APathPinWithoutThePinTagIgnoresTaps) {
    // The tag is taken away after the level has started, so this holds only if it is looked at
    // when the tap comes, not remembered from loading.
    object("Mover").setTag("Untagged");
    tap("Mover");
    EXPECT_FALSE(object("Mover").getComponent<PinPathMover>()->pinTriggered);
}

}  // namespace
