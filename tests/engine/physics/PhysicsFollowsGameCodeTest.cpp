// The physics looks before a step only at what game code touched since the last one. These
// cases move things in each of the ways that can reach a body or a static without touching its
// own transform, and check that Bullet and Box2D follow all the same.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"

using engine::GameObject;

namespace {

class PhysicsFollowsGameCodeTest : public physics_test::PhysicsTest {
protected:
    // The object of the first collider straight below (x, 10), or "" for none.
    std::string hitBelow3D(float x) {
        const auto hit = physics().raycast({{x, 10, 0}, {0, -1, 0}}, std::numeric_limits<float>::infinity());
        return hit ? hit->object->name() : "";
    }
    std::string hitAt2D(float x, float y) {
        const auto hit = physics2D().overlapPoint({x, y});
        return hit ? hit->object->name() : "";
    }
};

// Holder at x = 0 carries a kinematic pin and a static box; Dock is a second parent at x = 6.
constexpr const char* kHeld3D = R"({"objects": [
    {"name": "Holder", "children": [
        {"name": "Pin", "position": [-1, 2, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.5, 0.5, 1]}]},
        {"name": "Box", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 1]}]}]},
    {"name": "Dock", "position": [6, 0, 0]}]})";

constexpr const char* kHeld2D = R"({"objects": [
    {"name": "Holder", "children": [
        {"name": "Pin", "position": [-1, 2, 0],
         "components": [{"type": "Rigidbody2D", "isKinematic": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
        {"name": "Box", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]},
    {"name": "Dock", "position": [6, 0, 0]}]})";

struct Move {
    const char* what;
    void (*apply)(GameObject& holder, GameObject& dock, GameObject& moved);
    float shift;  // how far the moved object ends up from where it started, along x
};

const Move kMoves[] = {
    {"its parent moves", [](GameObject& holder, GameObject&, GameObject&) { holder.transform().setPosition({3, 0, 0}); },
     3.0f},
    {"its parent turns half a turn about y", [](GameObject& holder, GameObject&, GameObject&) {
         holder.transform().setLocalEulerAngles({0, 180, 0});
     },
     0.0f},  // mirrored: worked out per object below
    {"it moves to another parent", [](GameObject&, GameObject& dock, GameObject& moved) { moved.setParent(&dock, false); },
     6.0f},
    {"its own transform moves", [](GameObject&, GameObject&, GameObject& moved) {
         moved.transform().setLocalPosition(moved.transform().localPosition() + glm::vec3(3, 0, 0));
     },
     3.0f},
};

float endX(const Move& move, float startX) { return move.shift == 0.0f ? -startX : startX + move.shift; }

TEST_F(PhysicsFollowsGameCodeTest, KinematicBodiesAndStaticsFollowEveryMoveIn3D) {
    for (const char* name : {"Pin", "Box"})
        for (const Move& move : kMoves) {
            SCOPED_TRACE(std::string(name) + ": " + move.what);
            load(kHeld3D);
            frames(2);
            const float startX = object(std::string("Holder/") + name).transform().position().x;
            ASSERT_EQ(hitBelow3D(startX), name);
            GameObject& moved = object(std::string("Holder/") + name);
            move.apply(object("Holder"), object("Dock"), moved);
            frames(1);
            EXPECT_NE(hitBelow3D(startX), name);
            EXPECT_EQ(hitBelow3D(endX(move, startX)), name);
        }
}

TEST_F(PhysicsFollowsGameCodeTest, KinematicBodiesAndStaticsFollowEveryMoveIn2D) {
    for (const char* name : {"Pin", "Box"})
        for (const Move& move : kMoves) {
            SCOPED_TRACE(std::string(name) + ": " + move.what);
            load(kHeld2D);
            frames(2);
            const glm::vec3 start = object(std::string("Holder/") + name).transform().position();
            ASSERT_EQ(hitAt2D(start.x, start.y), name);
            GameObject& moved = object(std::string("Holder/") + name);
            move.apply(object("Holder"), object("Dock"), moved);
            // A kinematic 2D body travels to its target over a step; a far one is placed there.
            frames(2);
            EXPECT_NE(hitAt2D(start.x, start.y), name);
            EXPECT_EQ(hitAt2D(endX(move, start.x), start.y), name);
        }
}

// A ball asleep on a shelf must not hang in the air when the shelf's holder is moved away.
TEST_F(PhysicsFollowsGameCodeTest, WhatRestsOnAStaticFallsWhenItsParentMovesAway) {
    load(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Holder", "children": [{"name": "Shelf", "position": [0, 2, 0],
                                         "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]}]},
        )" + physics_test::ball("Ball", {0, 2.6f, 0}, 0.5f) + "]}");
    seconds(3.0);
    ASSERT_TRUE(object("Ball").getComponent<engine::Rigidbody>()->isSleeping());
    object("Holder").transform().setPosition({5, 0, 0});
    seconds(2.0);
    EXPECT_NEAR(object("Ball").transform().position().y, 0.5f, 0.05f);
}

// The physics writes back the bodies it moved; that is not game code placing them, and a drop in
// a container that game code moves stays where the physics has it.
TEST_F(PhysicsFollowsGameCodeTest, ABodyInAMovedContainerKeepsItsPlaceInTheWorld) {
    load(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Container", "children": [)" +
         physics_test::ball("Ball", {0, 3, 0}, 0.5f) + "]}]}");
    frames(10);  // falling
    object("Container").transform().setPosition({0, 0.01f, 0});
    seconds(3.0);
    const glm::vec3 p = object("Container/Ball").transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
}

// Settings set by code reach the body at the next step, whichever setter it was.
TEST_F(PhysicsFollowsGameCodeTest, EverySettingSetByCodeTakesEffect) {
    struct Case {
        const char* what;
        void (*set)(engine::Rigidbody& body);
        bool falls;
    };
    const Case cases[] = {
        {"nothing", [](engine::Rigidbody&) {}, false},
        {"gravity on", [](engine::Rigidbody& b) { b.setUseGravity(true); }, true},
        {"kinematic off and gravity on", [](engine::Rigidbody& b) {
             b.setKinematic(false);
             b.setUseGravity(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(R"({"objects": [)" + physics_test::ball("Ball", {0, 3, 0}, 0.5f, R"(, "useGravity": false)") + "]}");
        frames(2);
        c.set(*object("Ball").getComponent<engine::Rigidbody>());
        seconds(0.5);
        EXPECT_EQ(object("Ball").transform().position().y < 2.5f, c.falls);
    }
}

}  // namespace
