#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"

using engine::Collider;
using engine::GameObject;
using engine::Ray;
using engine::Rigidbody;
using physics_test::ball;
using physics_test::ContactLog;
using physics_test::kLog;
using testing::ElementsAre;

namespace {

// Uses the shared fixture as it is; the type exists to name the suite.
class Physics3DTest : public physics_test::PhysicsTest {};

// The top face is at y = 0, so a body at rest has its origin as high as the distance from that
// origin down to its lowest point.
constexpr const char* kFloor = R"({"name": "Floor", "position": [0, -0.5, 0],
                                    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";

// Joins the floor and `objects` with a comma, so the argument must not be empty.
std::string scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + kFloor + "," + objects + "]}";
}

TEST_F(Physics3DTest, EachShapeFallsAndRestsOnTheFloorAtItsScaledSize) {
    // `collider` and `scale` are pieces of JSON pasted into the scene; `restHeight` is for the
    // object's origin, not the collider's centre.
    struct Case {
        const char* name;
        const char* collider;
        const char* scale;
        float restHeight;
    };
    // Scale multiplies the half height: 0.4 / 2 * 3 = 0.6 for the stretched box. A capsule's
    // height includes its round ends, so it stands at 2 / 2 = 1 and lies at its radius, 0.25. The
    // offset sphere's centre rests at 0.5, one unit above the origin, which puts the origin at
    // -0.5.
    const Case cases[] = {
        {"sphere", R"({"type": "SphereCollider", "radius": 0.5})", "[1, 1, 1]", 0.5f},
        {"scaled sphere", R"({"type": "SphereCollider", "radius": 0.5})", "[2, 2, 2]", 1.0f},
        {"box", R"({"type": "BoxCollider", "size": [1, 0.4, 1]})", "[1, 1, 1]", 0.2f},
        {"box scaled in y", R"({"type": "BoxCollider", "size": [1, 0.4, 1]})", "[1, 3, 1]", 0.6f},
        {"standing capsule", R"({"type": "CapsuleCollider", "radius": 0.25, "height": 2})", "[1, 1, 1]",
         1.0f},
        {"lying capsule", R"({"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 0})",
         "[1, 1, 1]", 0.25f},
        {"cylinder", R"({"type": "CylinderCollider", "radius": 0.5, "height": 0.6})", "[1, 1, 1]", 0.3f},
        {"offset centre", R"({"type": "SphereCollider", "radius": 0.5, "center": [0, 1, 0]})", "[1, 1, 1]",
         -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rotation is frozen so that the standing capsule cannot topple and the shapes land the
        // way they were placed.
        load(scene(std::string(R"({"name": "Body", "position": [0, 3, 0], "scale": )") + c.scale +
                   R"(, "components": [{"type": "Rigidbody", "freezeRotation": true}, )" + c.collider +
                   "]}"));
        seconds(3.0);
        GameObject& body = object("Body");
        EXPECT_NEAR(body.transform().position().y, c.restHeight, 0.03f);
        EXPECT_NEAR(glm::length(body.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
    }
}

TEST_F(Physics3DTest, ARestingBodyFallsAsleepAndWakesWhenAsked) {
    load(scene(ball("Ball", {0, 1, 0}, 0.5f)));
    auto& ball = *object("Ball").getComponent<Rigidbody>();
    EXPECT_FALSE(ball.isSleeping());
    seconds(5.0);
    EXPECT_TRUE(ball.isSleeping());
    ball.setVelocity({0, 5, 0});
    // Setting a velocity wakes the body at once, before another step runs.
    EXPECT_FALSE(ball.isSleeping());
    frames(10);
    // After a sixth of a second the ball is at about 0.5 + 0.83 - 0.14 = 1.2, so it has really
    // left the floor and is not just marked awake.
    EXPECT_GT(object("Ball").transform().position().y, 1.0f);
}

TEST_F(Physics3DTest, TheStirCountsDynamicBodiesAndThoseStillMovingFast) {
    load(scene(ball("Ball", {0, 3, 0}, 0.5f) + "," +
               R"({"name": "Pin", "position": [3, 1, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
                   {"type": "BoxCollider"}]})"));
    // A third of a second of falling gives about 3.3 m/s, between the two limits of 0.5 and 100
    // asked for below.
    frames(20);  // falling
    // The kinematic pin is a body too, but it is not counted as dynamic.
    EXPECT_EQ(physics().stir(0.5f).dynamic, 1u);
    EXPECT_EQ(physics().stir(0.5f).faster, 1u);
    EXPECT_EQ(physics().stir(100.0f).faster, 0u);
    seconds(5.0);  // asleep on the floor
    // Even with a limit of 0 a sleeping body does not count as moving.
    EXPECT_EQ(physics().stir(0.0f).faster, 0u);
    object("Ball").setActive(false);
    // A hidden object's body leaves the count altogether.
    EXPECT_EQ(physics().stir(0.0f).dynamic, 0u);
}

TEST_F(Physics3DTest, AContactIsToldOnceToBothSidesWithTheSpeedOfApproach) {
    load(scene(ball("Ball", {0, 3, 0}, 0.5f, "", kLog)));
    // The floor text has no listener, so without this the journal would show the ball's side
    // alone.
    object("Floor").addComponent<ContactLog>();
    seconds(4.0);  // falls, lands, settles, sleeps
    EXPECT_THAT(ContactLog::journal(),
                testing::UnorderedElementsAre("Ball:contact:Floor", "Floor:contact:Ball"));
    const engine::Collision& hit = object("Ball").getComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(hit.otherCollider, object("Floor").getComponent<Collider>());
    // The floor is a bare collider, so there is no body to report on its side.
    EXPECT_EQ(hit.otherRigidbody, nullptr);
    // Fell 2.5 m: about 7 m/s downwards, so the floor comes up at the ball.
    EXPECT_NEAR(hit.relativeVelocity.y, 7.0f, 0.5f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.1f);  // where they met, give or take a step's fall
}

// Contacts between objects that nobody listens to are not followed (drops in a pile), but an
// object that gains a listener hears its next contacts again.
TEST_F(Physics3DTest, AnObjectThatGainsAListenerHearsItsNextContacts) {
    load(scene(ball("Low", {0, 0.5f, 0}, 0.5f) + "," + ball("High", {0, 2, 0}, 0.5f)));
    seconds(2.0);  // High lands on Low, which lies on the floor: contacts nobody hears
    object("Low").addComponent<ContactLog>();
    // Lifting High before the next step ends the old touch, so its landing is a new contact, the
    // first that Low can hear. High falls straight down, as x and z stay the same.
    object("High").transform().setPosition({0, 4, 0});
    seconds(2.0);  // and lands on it again
    // Exactly one: the touch that was there before the listener came must not be told afterwards.
    EXPECT_EQ(ContactLog::count("Low:contact:High"), 1u);
}

TEST_F(Physics3DTest, ATriggerTellsEachEntryOnceAndStopsNothing) {
    // Three balls drop through a static sensing area onto the floor inside it; a fourth carries a
    // trigger of its own that meets the floor.
    load(scene(R"(
        {"name": "Area", "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "size": [6, 2, 2], "isTrigger": true},
                        {"type": "ContactLog"}]},
        {"name": "Carrier", "position": [6, 3, 0],
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.3}],
         "children": [{"name": "Halo",
                       "components": [{"type": "SphereCollider", "radius": 0.6, "isTrigger": true},
                                      {"type": "ContactLog"}]}]},)" +
               ball("A", {-2, 4, 0}, 0.3f, "", kLog) + "," + ball("B", {0, 5, 0}, 0.3f, "", kLog) + "," +
               ball("C", {2, 6, 0}, 0.3f, "", kLog)));
    // Lets the floor report its side as well, both for the halo and to show that the area is not
    // told to it.
    object("Floor").addComponent<ContactLog>();
    seconds(4.0);
    for (const char* ball : {"A", "B", "C"}) {
        SCOPED_TRACE(ball);
        // The balls start at different heights and so enter at different steps; each pair has to
        // be counted separately.
        EXPECT_EQ(ContactLog::count(std::string("Area:trigger:") + ball), 1u);
        EXPECT_EQ(ContactLog::count(std::string(ball) + ":trigger:Area"), 1u);
        // A ball of radius 0.3 lies at 0.3 on the floor; a solid area would have held it up at
        // 2.3.
        EXPECT_NEAR(object(ball).transform().position().y, 0.3f, 0.03f);  // fell through the area
    }
    // The halo follows its body, meets the floor and never its own body's collider.
    EXPECT_EQ(ContactLog::count("Halo:trigger:Floor"), 1u);
    // Carrier rests at 0.3 and the halo's radius is 0.6, so it dips 0.3 into the floor. At x = 6
    // it is also clear of the area, which ends at x = 3.
    EXPECT_EQ(ContactLog::count("Floor:trigger:Halo"), 1u);
    EXPECT_EQ(ContactLog::count("Halo:trigger:Carrier"), 0u);
    EXPECT_EQ(ContactLog::count("Area:trigger:Floor"), 0u);  // statics do not sense statics
}

TEST_F(Physics3DTest, EventsThatHideObjectsOrReplaceTheSceneAreSafe) {
    // The area hides whatever enters it; the balls start inside it, so all enter in one step.
    const std::string floating = R"(, "useGravity": false)";
    // Gravity is off for the balls so that they stay inside the area; nothing but the handler can
    // take them out.
    load(R"({"objects": [
        {"name": "Area", "components": [{"type": "BoxCollider", "size": [6, 2, 2], "isTrigger": true},
                                        {"type": "ContactLog", "hideOther": true}]},)" +
         ball("A", {-1, 0, 0}, 0.3f, floating, kLog) + "," + ball("B", {0, 0, 0}, 0.3f, floating, kLog) +
         "," + ball("C", {1, 0, 0}, 0.3f, floating, kLog) + "]}");
    frames(3);
    // A hidden ball hears nothing more; each was entered once.
    EXPECT_THAT(ContactLog::journal(),
                testing::UnorderedElementsAre("Area:trigger:A", "Area:trigger:B", "Area:trigger:C"));
    // The area is still there, but as a collider without a Rigidbody it is not counted as a body.
    EXPECT_EQ(physics().bodyCount(), 0u);
    // Shown again, a ball is a new arrival.
    object("B").setActive(true);
    frames(2);
    // The journal keeps the first entry, so the second arrival makes two.
    EXPECT_EQ(ContactLog::count("Area:trigger:B"), 2u);

    // A contact whose handler reloads the scene: the rest of the step's events find their objects gone.
    const std::string reloads = R"(, {"type": "ContactLog", "reloadScene": true})";
    // Both balls start touching the floor, so two contacts are due in the same step and the first
    // handler to run replaces the scene under the second.
    load(scene(ball("A", {-1, 0.5f, 0}, 0.5f, "", reloads) + "," +
               ball("B", {1, 0.5f, 0}, 0.5f, "", reloads)));
    // Drops the entries of the first half, so that the size below counts this one step.
    ContactLog::journal().clear();
    frames(1);
    // Two entries would mean that the second ball's handler still ran after its object had been
    // replaced.
    EXPECT_EQ(ContactLog::journal().size(), 1u);
    frames(30);  // the fresh copy of the scene runs on
    // Two is one copy of the scene; bodies left over from the replaced one would raise the count.
    EXPECT_EQ(physics().bodyCount(), 2u);
}

TEST_F(Physics3DTest, RaysReportTheBodysObjectForAChildColliderAndTheOwnObjectWithoutABody) {
    // Handle has no body, so it belongs to Pin's. Loose has one of its own and is reported as
    // itself although Pin is its parent. Part has none above it either, so the answer is Part and
    // not its parent Nested.
    load(R"({"objects": [
        {"name": "Pin", "components": [{"type": "Rigidbody", "isKinematic": true}],
         "children": [
            {"name": "Handle", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]},
            {"name": "Loose", "position": [4, 0, 0],
             "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]}]},
        {"name": "Marker", "position": [-2, 0, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Nested", "position": [-4, 0, 0],
         "children": [{"name": "Part", "components": [{"type": "SphereCollider"}]}]}
    ]})");
    struct Case {
        float x;
        const char* object;    // empty: no hit
        const char* collider;  // the path of the collider's own object
    };
    const Case cases[] = {
        {2.0f, "Pin", "Pin/Handle"},
        {4.0f, "Loose", "Pin/Loose"},
        {-2.0f, "Marker", "Marker"},
        {-4.0f, "Part", "Nested/Part"},
        {7.0f, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Starts at z = -10 and looks along +z. The shapes' near sides are at z = -0.5, which
        // gives the distance of 9.5 below; the length is unlimited, so a miss is not a matter of
        // range.
        const auto hit = physics().raycast(Ray{{c.x, 0.0f, -10.0f}, {0, 0, 1}}, INFINITY);
        if (!*c.object) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.object);
        EXPECT_EQ(hit->collider, object(c.collider).getComponent<Collider>());
        EXPECT_NEAR(hit->distance, 9.5f, 0.01f);
        EXPECT_NEAR(hit->point.z, -0.5f, 0.01f);
        // The normal points out of the surface, back towards where the ray came from.
        EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
    }
    // Too short to get there.
    EXPECT_FALSE(physics().raycast(Ray{{2.0f, 0.0f, -10.0f}, {0, 0, 1}}, 9.0f).has_value());
}

TEST_F(Physics3DTest, RaycastAllReturnsEveryStackedTouchAreaNearestFirst) {
    // Listed from back to front, so the expected order cannot come from the order in the scene.
    load(R"({"objects": [
        {"name": "Back", "position": [0, 0, 4], "components": [{"type": "BoxCollider"}]},
        {"name": "Far", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Near", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]}
    ]})");
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const auto& hit : physics().raycastAll(ray, 100.0f)) {
        names.push_back(hit.object->name());
        distances.push_back(hit.distance);
    }
    EXPECT_THAT(names, ElementsAre("Near", "Far", "Back"));
    // The near faces lie half a unit before the centres at z = 0, 2 and 4: 10 - 0.5 = 9.5, then
    // 11.5 and 13.5.
    EXPECT_THAT(distances, ElementsAre(testing::FloatNear(9.5f, 0.01f), testing::FloatNear(11.5f, 0.01f),
                                       testing::FloatNear(13.5f, 0.01f)));
    // A single ray stops at the nearest trigger too; it does not look through it for something
    // solid.
    EXPECT_EQ(physics().raycast(ray, 100.0f)->object->name(), "Near");
    // A length of 12 reaches the faces at 9.5 and 11.5 but not the one at 13.5.
    EXPECT_EQ(physics().raycastAll(ray, 12.0f).size(), 2u);
}

// A vessel of two walls and a floor holding a pile of drops in the play plane, and a pin taller
// than the pile standing at its left end.
std::string vesselWithDrops(int columns, int rows) {
    // The walls' inner faces are at x = -1 and 1. The pin is 0.2 wide around -0.85, so its right
    // face is at -0.75, just short of the first drops, whose left edge is at -0.7.
    std::string objects = R"(
        {"name": "Floor", "position": [0, -0.1, 0],
         "components": [{"type": "BoxCollider", "size": [2.4, 0.2, 1]}]},
        {"name": "Left", "position": [-1.1, 1.5, 0],
         "components": [{"type": "BoxCollider", "size": [0.2, 3, 1]}]},
        {"name": "Right", "position": [1.1, 1.5, 0],
         "components": [{"type": "BoxCollider", "size": [0.2, 3, 1]}]},
        {"name": "Pin", "position": [-0.85, 1.5, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true},
                        {"type": "BoxCollider", "size": [0.2, 3, 1]}]})";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Spreads the columns evenly from -0.6 to 0.6, which is 0.3 apart for 5 of them. Needs
            // at least two columns, as it divides by columns - 1.
            const float x = -0.6f + 1.2f * static_cast<float>(c) / static_cast<float>(columns - 1);
            // Rows are 0.21 apart for drops 0.2 across, so the pile starts without overlaps and
            // settles a little.
            const float y = 0.12f + 0.21f * static_cast<float>(r);
            // Appended in two steps: GCC 12 at -O3 misreads "," + a temporary as an overlapping copy.
            objects += ',';
            objects += ball("Drop" + std::to_string(r * columns + c), {x, y, 0}, 0.1f, R"(, "lockToPlane": true)");
        }
    return R"({"objects": [)" + objects + "]}";
}

TEST_F(Physics3DTest, AFastKinematicPinPushesDropsAndNoneLeavesTheVessel) {
    const int columns = 5, rows = 5;
    load(vesselWithDrops(columns, rows));
    // Lets the pile settle first, so that what is measured later comes from the sweep.
    seconds(1.5);
    // Sweep the pin through the pile at 4.5 units a second, most of a drop's radius each step. A
    // pin that only jumped from pose to pose would sink into the drops it meets until they slip
    // through it.
    GameObject& pin = object("Pin");
    const int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        // Worked out from the start each time, so rounding does not add up. A step is 0.9 / 12 =
        // 0.075 units, and the last one ends at x = 0.05.
        pin.transform().setPosition({-0.85f + 0.9f * static_cast<float>(step) / steps, 1.5f, 0.0f});
        // One frame per move makes each move a single step's motion; several moves before a frame
        // would merge into one longer jump.
        frames(1);
    }
    seconds(1.0);
    // The pin's last centre plus half its width.
    const float pinRightFace = 0.05f + 0.1f;
    for (int i = 0; i < columns * rows; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = object("Drop" + std::to_string(i)).transform().position();
        // A drop touching the pin has its centre at 0.15 + 0.1 = 0.25; the limit of 0.22 allows
        // 0.03 of overlap. The floor check below allows the same.
        EXPECT_GT(p.x, pinRightFace + 0.07f);  // pushed ahead of the pin
        EXPECT_LT(p.x, 1.0f);                  // and held by the wall
        EXPECT_GT(p.y, 0.07f);
    }
}

TEST_F(Physics3DTest, LockToPlaneKeepsDepthAndTurnsOnlyAboutZ) {
    // A floor tilted about x would roll a free ball away in z.
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        load(std::string(R"({"objects": [
            {"name": "Slope", "rotation": [20, 0, 0],
             "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]},)") +
             ball("Ball", {0, 1, 0.3f}, 0.2f, locked ? R"(, "lockToPlane": true)" : "") + "]}");
        auto& ball = *object("Ball").getComponent<Rigidbody>();
        // Sideways speed and spin about the three axes are given on purpose: the lock has to take
        // out the z motion and the x and y spin, not merely resist the slope.
        ball.setVelocity({1, 0, 2});
        ball.setAngularVelocity({3, 3, 3});
        seconds(1.0);
        const glm::vec3 p = object("Ball").transform().position();
        if (locked) {
            // Compared with the starting depth of 0.3, not with 0: the lock keeps the plane the
            // body was placed in.
            EXPECT_FLOAT_EQ(p.z, 0.3f);
            EXPECT_GT(p.x, 0.5f);
            const glm::vec3 spin = ball.angularVelocity();
            // Exactly zero, since a locked axis takes no spin at all; a damped one would leave a
            // remainder.
            EXPECT_EQ(spin.x, 0.0f);
            EXPECT_EQ(spin.y, 0.0f);
        } else {
            // The counterpart: without the lock the same scene does carry the ball away, so the
            // case above is not passing for lack of motion.
            EXPECT_GT(std::abs(p.z - 0.3f), 0.5f);
        }
    }
}

TEST_F(Physics3DTest, ABallWhoseTurnIsUnseenRollsAsOneThatTurnsButKeepsItsOrientation) {
    // Down a grippy slope tilted about z: the ball rolls in x. Where a ball ends up cannot
    // depend on which way it faces, so the unseen turn must not change its path.
    struct Rolled {
        glm::vec3 at, spin;
        glm::quat facing;
    };
    auto roll = [&](bool unseen) {
        load(std::string(R"({"objects": [
            {"name": "Slope", "rotation": [0, 0, -15],
             "components": [{"type": "BoxCollider", "size": [20, 0.2, 4], "friction": 0.8}]},)") +
             ball("Ball", {0, 0.4f, 0}, 0.25f, std::string(R"(, "lockToPlane": true)") +
                                                  (unseen ? R"(, "turnUnseen": true)" : "")) + "]}");
        seconds(1.5);
        const GameObject& ball = object("Ball");
        return Rolled{ball.transform().position(), ball.getComponent<Rigidbody>()->angularVelocity(),
                      ball.transform().rotation()};
    };
    const Rolled turning = roll(false);
    const Rolled unseen = roll(true);
    EXPECT_GT(turning.at.x, 1.0f) << "the ball did not roll";
    EXPECT_GT(glm::angle(turning.facing), 1.0f) << "a seen ball turns as it rolls";
    EXPECT_NEAR(glm::distance(unseen.spin, turning.spin), 0.0f, 0.05f) << "an unseen turn still spins the ball";
    EXPECT_NEAR(glm::distance(unseen.at, turning.at), 0.0f, 0.01f);
    EXPECT_EQ(unseen.facing, glm::quat(1, 0, 0, 0));
}

// The write-back works a body's local rotation out again only when its orientation or its
// parent's rotation changed; each of those must still reach the transform.
TEST_F(Physics3DTest, TheWriteBackFollowsEveryChangeOfOrientation) {
    struct Case {
        const char* what;
        const char* body;  // Rigidbody fields
        void (*act)(GameObject& holder, GameObject& ball);
        glm::quat world;  // the ball's world rotation afterwards
    };
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    const std::vector<Case> cases = {
        {"its holder turns while the ball keeps its orientation", R"(, "turnUnseen": true)",
         [](GameObject& holder, GameObject&) {
             holder.transform().setEulerAngles({0, 0, 30});
         },
         glm::quat(1, 0, 0, 0)},
        {"game code turns the ball", R"(, "turnUnseen": true)",
         [](GameObject&, GameObject& ball) {
             ball.transform().setEulerAngles({0, 0, 30});
         },
         turned},
        {"its holder moves away and back", "",
         [](GameObject& holder, GameObject&) {
             holder.transform().setEulerAngles({0, 0, 30});
             engine::Engine::current().runFrames(1);
             holder.transform().setEulerAngles({0, 0, 0});
         },
         glm::quat(1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(scene(
            R"({"name": "Holder", "children": [)" +
            ball("Ball", {0, 0.5f, 0}, 0.5f, std::string(R"(, "lockToPlane": true)") + c.body) +
            "]}"));
        GameObject& holder = object("Holder");
        GameObject& ball = object("Holder/Ball");
        frames(5);
        c.act(holder, ball);
        frames(2);
        const glm::quat now = ball.transform().rotation();
        EXPECT_NEAR(glm::angle(glm::inverse(c.world) * now), 0.0f, 1e-3f)
            << "world rotation " << glm::degrees(glm::angle(now)) << " degrees";
    }
    // A ball that spins is given its new orientation step after step.
    load(scene(ball("Spinner", {0, 2, 0}, 0.5f, R"(, "useGravity": false)")));
    object("Spinner").getComponent<Rigidbody>()->setAngularVelocity({0, 0, 2});
    frames(1);
    const glm::quat first = object("Spinner").transform().rotation();
    frames(1);
    const glm::quat second = object("Spinner").transform().rotation();
    EXPECT_NEAR(glm::angle(glm::inverse(first) * second), 2.0f / 60.0f, 1e-3f);
}

TEST_F(Physics3DTest, OnlyABallsTurnCanBeUnseen) {
    // A spinning box's contacts depend on how it faces, so it turns whatever it is marked.
    struct Case {
        const char* collider;
        bool turns;
    };
    for (const Case& c : {Case{R"({"type": "SphereCollider", "radius": 0.5})", false},
                          Case{R"({"type": "BoxCollider"})", true},
                          Case{R"({"type": "SphereCollider", "radius": 0.5, "center": [0.2, 0, 0]})", true}}) {
        SCOPED_TRACE(c.collider);
        load(std::string(R"({"objects": [{"name": "Body", "components": [
            {"type": "Rigidbody", "useGravity": false, "turnUnseen": true}, )") + c.collider + "]}]}");
        object("Body").getComponent<Rigidbody>()->setAngularVelocity({0, 0, 2});
        seconds(0.5);
        EXPECT_EQ(glm::angle(object("Body").transform().rotation()) > 0.5f, c.turns);
    }
}

TEST_F(Physics3DTest, MovingADynamicBodysTransformTeleportsIt) {
    load(scene(ball("Ball", {0, 0.5f, 0}, 0.5f)));
    seconds(3.0);  // asleep on the floor
    // The body sleeps at this point, so the move has to wake it as well as place it.
    object("Ball").transform().setPosition({3, 2, 0});
    frames(1);
    const glm::vec3 p = object("Ball").transform().position();
    // x stays at 3: the jump must not be turned into a speed that carries the ball further.
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_LT(p.y, 2.0f);  // falling from there
    seconds(2.0);
    EXPECT_NEAR(object("Ball").transform().position().y, 0.5f, 0.03f);
}

TEST_F(Physics3DTest, AColliderAddedToALiveBodyBecomesPartOfItsShape) {
    load(scene(R"({"name": "Body", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}]})"));
    // A body without a collider is stepped first, so the shapes below join one that is already in
    // the simulation.
    frames(5);
    GameObject& body = object("Body");
    auto& shape = body.addComponent<engine::SphereCollider>();
    // Set after the component was added but before the next step, so the shape must be built with
    // this radius and not with the one it was created with.
    shape.radius = 0.25f;
    // A child's collider joins the same body, at its offset.
    GameObject& side = world->engine().createObject("Side", &body);
    side.transform().setLocalPosition({1, 0, 0});
    side.addComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
    seconds(3.0);
    // Sphere and box both reach 0.25 below their centres, so the body settles near 0.25. Had the
    // shapes not joined, it would have fallen on through the floor.
    EXPECT_LT(body.transform().position().y, 0.6f);
    EXPECT_GT(body.transform().position().y, 0.2f);
    // Looks straight down at x = 1, where the child's box is, one unit beside the body's own
    // sphere.
    const auto hit = physics().raycast(Ray{{1, 5, 0}, {0, -1, 0}}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &body);
    EXPECT_EQ(hit->collider->gameObject().name(), "Side");

    // Without its body, the object's colliders stay where they are, as statics.
    body.getComponent<Rigidbody>()->setEnabled(false);
    const float resting = body.transform().position().y;
    // Takes the floor away, so that staying in place shows the colliders no longer belong to
    // anything that can fall.
    object("Floor").setActive(false);
    seconds(1.0);
    EXPECT_FLOAT_EQ(body.transform().position().y, resting);
    // The same ray now names the child itself, as there is no active body for its collider to
    // report.
    EXPECT_EQ(physics().raycast(Ray{{1, 5, 0}, {0, -1, 0}}, 10.0f)->object, &side);
}

TEST_F(Physics3DTest, ABodyBelowTheKillHeightIsDestroyed) {
    load(R"({"objects": [{"name": "Ball", "position": [0, -45, 0],
                          "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}]})");
    // Tells whether the object is still alive, which a plain pointer could not do once it is
    // destroyed.
    engine::Ref<GameObject> ball(&object("Ball"));
    // Half a second of falling from -45 ends near -46.2, and a second more near -56, so the ball
    // has to be destroyed somewhere between the two.
    seconds(0.5);
    EXPECT_TRUE(ball);
    seconds(1.0);
    EXPECT_FALSE(ball);
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(Physics3DTest, VelocityAndForceGivenBeforeTheFirstStepApply) {
    const std::string floating = R"(, "useGravity": false)";
    // The balls are 5 units apart and free of gravity, so they never touch and their speeds come
    // from the calls below alone.
    load(R"({"objects": [)" + ball("Ball", {0, 0, 0}, 0.5f, floating) + "," +
         ball("Pushed", {0, 5, 0}, 0.5f, floating) + "]}");
    auto& ball = *object("Ball").getComponent<Rigidbody>();
    ball.setVelocity({2, 0, 0});
    EXPECT_EQ(ball.velocity(), glm::vec3(2, 0, 0));
    // A force lasts one step: 60 N on 1 kg for 1/60 s adds 1 m/s.
    object("Pushed").getComponent<Rigidbody>()->addForce({60, 0, 0});
    seconds(1.0);
    EXPECT_NEAR(object("Ball").transform().position().x, 2.0f, 0.01f);
    // Measured after 60 steps: a force that stayed on would have brought it to about 60 m/s.
    EXPECT_NEAR(object("Pushed").getComponent<Rigidbody>()->velocity().x, 1.0f, 0.01f);
}

TEST_F(Physics3DTest, ChangedBodyFieldsTakeEffectAtTheNextStep) {
    load(scene(ball("Ball", {0, 3, 0}, 0.5f, R"(, "isKinematic": true)")));
    auto& ball = *object("Ball").getComponent<Rigidbody>();
    seconds(0.5);
    EXPECT_FLOAT_EQ(object("Ball").transform().position().y, 3.0f);  // kinematic: stays put
    // The body is live by now, so the switch has to reach the existing one: it must start to fall
    // from y = 3.
    ball.setKinematic(false);
    seconds(2.0);
    EXPECT_NEAR(object("Ball").transform().position().y, 0.5f, 0.03f);
    ball.setUseGravity(false);
    ball.setVelocity({0, 1, 0});
    seconds(1.0);
    // From 0.5 at 1 m/s for a second gives 1.5. With gravity still on, the ball would have come
    // back down within that time.
    EXPECT_NEAR(object("Ball").transform().position().y, 1.5f, 0.05f);
}

TEST_F(Physics3DTest, BadShapeAndMassValuesAreNamedInTheLog) {
    // Created before the load so that messages written while loading are caught too.
    testing_support::LogCapture log;
    load(R"({"objects": [
        {"name": "Cap", "components": [{"type": "Rigidbody", "useGravity": false},
                                       {"type": "CapsuleCollider", "direction": 5}]},
        {"name": "Weightless", "position": [5, 0, 0],
         "components": [{"type": "Rigidbody", "mass": 0}, {"type": "SphereCollider"}]}
    ]})");
    // By the end of this frame both bodies must have been built and their bad values reported.
    frames(1);
    EXPECT_TRUE(log.contains("CapsuleCollider on 'Cap': direction 5 is not 0 (x), 1 (y) or 2 (z); using 1"));
    EXPECT_TRUE(log.contains("Rigidbody on 'Weightless': mass 0 must be above 0; using 1"));
    seconds(0.5);
    // Half a second of falling is about 1.2 units; a body left at mass 0 might not have moved.
    EXPECT_LT(object("Weightless").transform().position().y, -0.5f);  // still falls, as 1 kg
}

TEST_F(Physics3DTest, SceneFilesSetEveryField) {
    load(R"({"objects": [{"name": "All", "components": [
        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
         "isKinematic": true, "lockToPlane": true, "freezeRotation": true, "continuous": true, "turnUnseen": true},
        {"type": "BoxCollider", "isTrigger": true, "center": [1, 2, 3], "friction": 0.1, "restitution": 0.9,
         "size": [4, 5, 6]},
        {"type": "SphereCollider", "radius": 0.7},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 2},
        {"type": "CylinderCollider", "radius": 0.4, "height": 4, "direction": 0}]}]})");
    GameObject& all = object("All");
    const auto& body = *all.getComponent<Rigidbody>();
    EXPECT_EQ(body.mass(), 2.0f);
    EXPECT_EQ(body.drag(), 0.5f);
    EXPECT_EQ(body.angularDrag(), 0.2f);
    EXPECT_FALSE(body.useGravity());
    EXPECT_TRUE(body.isKinematic() && body.lockToPlane() && body.freezeRotation() && body.continuous() &&
                body.turnUnseen());
    const auto& box = *all.getComponent<engine::BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, glm::vec3(1, 2, 3));
    EXPECT_EQ(box.friction, 0.1f);
    EXPECT_EQ(box.restitution, 0.9f);
    EXPECT_EQ(box.size, glm::vec3(4, 5, 6));
    EXPECT_EQ(all.getComponent<engine::SphereCollider>()->radius, 0.7f);
    const auto& capsule = *all.getComponent<engine::CapsuleCollider>();
    EXPECT_EQ(capsule.radius, 0.3f);
    EXPECT_EQ(capsule.height, 3.0f);
    EXPECT_EQ(capsule.direction, 2);
    const auto& cylinder = *all.getComponent<engine::CylinderCollider>();
    EXPECT_EQ(cylinder.radius, 0.4f);
    EXPECT_EQ(cylinder.height, 4.0f);
    EXPECT_EQ(cylinder.direction, 0);
}

}  // namespace
