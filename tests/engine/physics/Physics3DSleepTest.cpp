// When bodies go to sleep, and what wakes them.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"

using engine::GameObject;
using engine::Rigidbody;
using physics_test::ball;

namespace {

// Adds a check over a numbered group of bodies to the shared fixture.
class Physics3DSleepTest : public physics_test::PhysicsTest {
protected:
    // Looks at `prefix` followed by 0 to count - 1 and stops at the first body awake. Those
    // objects must exist and have a Rigidbody, as the pointer is used unchecked; a count of 0
    // gives true.
    bool allAsleep(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i)
            if (!object(prefix + std::to_string(i)).getComponent<Rigidbody>()->isSleeping()) return false;
        return true;
    }
};

// A narrow vessel filled with drops like the game's: small, light, slippery and in the play
// plane. Deep enough that its drops keep trembling well above the speed at which bodies sleep.
std::string deepPile(int columns, int rows) {
    // The floor's top is at y = 0 and the walls' inner faces are at x = -1.1 and 1.1.
    std::string objects = R"(
        {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 1]}]},
        {"name": "Left", "position": [-1.2, 3, 0], "components": [{"type": "BoxCollider", "size": [0.2, 6, 1]}]},
        {"name": "Right", "position": [1.2, 3, 0], "components": [{"type": "BoxCollider", "size": [0.2, 6, 1]}]})";
    const std::string drop = R"(, "mass": 0.05, "drag": 0.1, "angularDrag": 0.5, "lockToPlane": true)";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Neighbours are 0.245 apart and rows 0.25, just over a drop's diameter of 0.24, so
            // drops do not start inside one another. Odd rows are shifted by 0.06 so that the
            // drops do not balance in straight columns.
            const float x = -1.0f + 0.245f * static_cast<float>(c) + (r % 2 ? 0.06f : 0.0f);
            const float y = 0.15f + 0.25f * static_cast<float>(r);
            objects += ',';
            // Numbers run on without gaps from row to row: with 8 columns, row 2 column 3 is
            // Drop19. allAsleep counts on that.
            objects += ball("Drop" + std::to_string(r * columns + c), {x, y, 0}, 0.12f, drop);
        }
    return R"({"objects": [)" + objects + "]}";
}

TEST_F(Physics3DSleepTest, ADeepPileThatKeepsTremblingFallsAsleepOnceItHoldsItsPlace) {
    const int columns = 8, rows = 20;
    load(deepPile(columns, rows));
    seconds(12.0);
    EXPECT_TRUE(allAsleep("Drop", columns * rows));
    // Asleep where it settled: nothing sank through the floor or walls.
    for (int i = 0; i < columns * rows; ++i) {
        const glm::vec3 p = object("Drop" + std::to_string(i)).transform().position();
        // A drop on the floor has its centre at 0.12 and one against a wall at 0.98 from the
        // middle, so both limits allow 0.02 of overlap.
        EXPECT_GT(p.y, 0.1f);
        EXPECT_LT(std::abs(p.x), 1.0f);
    }
}

TEST_F(Physics3DSleepTest, ABodyThatTurnsOrDriftsInPlaceSleepsOnlyWhenNothingOfItMoves) {
    struct Case {
        const char* name;
        const char* collider;
        glm::vec3 velocity;
        glm::vec3 spin;
        bool sleeps;
    };
    const Case cases[] = {
        // A ball turning about its centre takes up the same space: there is nothing to show.
        {"ball spinning", R"({"type": "SphereCollider", "radius": 0.5})", {0, 0, 0}, {0, 0, 3}, true},
        {"box spinning", R"({"type": "BoxCollider"})", {0, 0, 0}, {0, 0, 3}, false},
        {"ball drifting", R"({"type": "SphereCollider", "radius": 0.5})", {0.3f, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No gravity and no drag, so the given speed lasts: after 4 seconds the drifting ball has
        // gone 1.2 units and the box has turned 12 radians.
        load(std::string(R"({"objects": [{"name": "Body", "position": [0, 2, 0], "components": [
            {"type": "Rigidbody", "useGravity": false, "drag": 0, "angularDrag": 0}, )") +
             c.collider + "]}]}");
        auto& body = *object("Body").getComponent<Rigidbody>();
        body.setVelocity(c.velocity);
        body.setAngularVelocity(c.spin);
        seconds(4.0);
        // The box spins as fast as the first ball, yet its corners sweep through space, so it must
        // stay awake.
        EXPECT_EQ(body.isSleeping(), c.sleeps);
    }
}

TEST_F(Physics3DSleepTest, ASleepingBodyFallsWhenWhatHeldItUpGoesOrMoves) {
    struct Case {
        const char* name;
        bool kinematicShelf;
        void (*takeAway)(GameObject& shelf);
    };
    // The ways differ in what the physics gets to see: a destroyed object, a hidden one, a
    // disabled collider or a changed pose. Each must wake the ball by itself.
    const Case cases[] = {
        {"shelf destroyed", false, [](GameObject& shelf) { engine::Engine::current().destroy(shelf); }},
        {"shelf hidden", false, [](GameObject& shelf) { shelf.setActive(false); }},
        {"shelf's collider off", false,
         [](GameObject& shelf) { shelf.getComponent<engine::Collider>()->setEnabled(false); }},
        {"shelf moved aside", false, [](GameObject& shelf) { shelf.transform().setPosition({5, 0, 0}); }},
        {"kinematic shelf hidden", true, [](GameObject& shelf) { shelf.setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = c.kinematicShelf ? R"({"type": "Rigidbody", "isKinematic": true}, )" : "";
        // The shelf is 0.2 thick, so its top is at 0.1 and a ball of radius 0.5 at y = 0.6 starts
        // out touching it.
        load(R"({"objects": [{"name": "Shelf", "components": [)" + body +
             R"({"type": "BoxCollider", "size": [2, 0.2, 2]}]}, )" + ball("Ball", {0, 0.6f, 0}, 0.5f) + "]}");
        seconds(4.0);
        auto& ball = *object("Ball").getComponent<Rigidbody>();
        // The ball must be asleep before the shelf goes, or its fall would say nothing about
        // waking.
        ASSERT_TRUE(ball.isSleeping());
        const float restingAt = object("Ball").transform().position().y;
        c.takeAway(object("Shelf"));
        // A third of a second of free fall is about 0.54 units, well past the 0.3 asked for; a
        // ball still asleep would hang where it was.
        frames(20);
        EXPECT_LT(object("Ball").transform().position().y, restingAt - 0.3f);
    }
}

// Level 1 in small: a column of drops in a narrow vessel on a kinematic pin, which slides out
// sideways the way a pulled pin does.
std::string pileOnPin() {
    std::string objects = R"(
        {"name": "Left", "position": [-0.45, 2, 0], "components": [{"type": "BoxCollider", "size": [0.2, 5, 1]}]},
        {"name": "Right", "position": [0.45, 2, 0], "components": [{"type": "BoxCollider", "size": [0.2, 5, 1]}]},
        {"name": "Pin", "position": [0, -0.1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "BoxCollider", "size": [1.2, 0.2, 1]}]})";
    const std::string drop = R"(, "mass": 0.05, "drag": 0.1, "angularDrag": 0.5, "lockToPlane": true)";
    for (int i = 0; i < 24; ++i) {
        const float x = -0.2f + 0.13f * static_cast<float>(i % 4) + (i / 4 % 2 ? 0.05f : 0.0f);
        objects += ',' + ball("Drop" + std::to_string(i), {x, 0.2f + 0.26f * static_cast<float>(i / 4), 0}, 0.1f, drop);
    }
    return R"({"objects": [)" + objects + "]}";
}

// The pile settles over its first seconds; every frame of that window (and well after it, once
// asleep) is a moment the player may pull the pin at. Each run must see the pile fall.
TEST_F(Physics3DSleepTest, APilePulledFromUnderFallsWhateverTheMomentOfThePull) {
    std::vector<int> hung;
    for (int frame = 30; frame <= 300; ++frame) {
        load(pileOnPin());
        frames(frame);
        GameObject& pin = object("Pin");
        for (int i = 0; i < 12; ++i) {
            pin.transform().setPosition(pin.transform().position() + glm::vec3(0.4f, 0, 0));
            frames(1);
        }
        frames(60);
        // A second after the pull every drop is well below where the pin held it.
        for (int i = 0; i < 24; ++i)
            if (object("Drop" + std::to_string(i)).transform().position().y > -1.0f) {
                hung.push_back(frame);
                break;
            }
    }
    EXPECT_TRUE(hung.empty()) << "pulled at " << hung.size() << " moments, first at frame " << (hung.empty() ? 0 : hung[0]);
}


}  // namespace
