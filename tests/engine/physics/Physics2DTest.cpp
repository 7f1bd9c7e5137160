/*
 * Checks the 2D physics from outside, through scenes given as JSON text. A test loads a scene,
 * lets simulated time pass with frames or seconds, then looks at transforms, bodies, point queries
 * or the contact journal. Objects are found by name or path after the load, so the names in the
 * JSON and in the lookups must match. Changes made through components or transforms between two
 * stretches of time are expected to show in the next one.
 */
#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"

using engine::Collider2D;
using engine::GameObject;
using engine::Rigidbody2D;
using physics_test::ContactLog;
using testing::ElementsAre;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Physics2DTest : public physics_test::PhysicsTest {};

// One unit high and centred at y = -0.5, so its top is at y = 0 and a body's resting height is
// half its own height: 0.25 for a disc of radius 0.25.
constexpr const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0],
                                     "components": [{"type": "BoxCollider2D", "size": [20, 1]}]})";

// The ground goes first and a comma follows it, so `objects` must hold at least one object and no
// trailing comma.
std::string scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + kGround + "," + objects + "]}";
}

// A dynamic 2D disc of radius 0.25; `header` adds object keys (", \"layer\": 20").
std::string disc(const std::string& name, float x, float y, const std::string& header = "",
                 const std::string& more = "") {
    // `header` lands among the object's keys and `more` after the last component, so each must
    // bring its own leading comma when it is not empty.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           ", 0]" + header + R"(, "components": [{"type": "Rigidbody2D"}, )" +
           R"({"type": "CircleCollider2D", "radius": 0.25})" + more + "]}";
}

// Both bodies start at depth 5 while the ground is at 0: depth plays no part in what collides.
TEST_F(Physics2DTest, BodiesFallRestAndWriteTheirPoseBack) {
    load(scene(R"(
        {"name": "Disc", "position": [0, 3, 5],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.25}]},
        {"name": "Crate", "position": [3, 3, 5], "scale": [2, 1, 1], "rotation": [0, 0, 30],
         "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"));
    seconds(4.0);
    const engine::Transform& disc = object("Disc").transform();
    EXPECT_NEAR(disc.position().y, 0.25f, 0.02f);
    EXPECT_EQ(disc.position().z, 5.0f);  // depth is the scene's, not the physics'
    // The crate lands on a long side: 1 x 0.5 after its scale, turned flat on the ground.
    const engine::Transform& crate = object("Crate").transform();
    EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
    // Adding 360 first keeps fmod from returning a negative remainder, and folding by 180 accepts
    // the crate either way up. A turn of -0.4 becomes 359.6, then 179.6, which passes as above
    // 179; 180.3 becomes 0.3.
    const float turn = std::fmod(crate.eulerAngles().z + 360.0f, 180.0f);
    EXPECT_TRUE(turn < 1.0f || turn > 179.0f) << crate.eulerAngles().z;
    EXPECT_NEAR(glm::length(object("Disc").getComponent<Rigidbody2D>()->velocity()), 0.0f, 0.01f);
}

TEST_F(Physics2DTest, PointQueryReportsTheColliderAndTheBodysObject) {
    load(R"({"objects": [
        {"name": "Mover", "tag": "Pin", "components": [{"type": "Rigidbody2D", "isKinematic": true}],
         "children": [{"name": "Grip", "position": [2, 0, 0],
                       "components": [{"type": "CircleCollider2D", "radius": 0.5}]}]},
        {"name": "Marker", "position": [-2, 0, 0], "components": [{"type": "BoxCollider2D"}]},
        {"name": "Behind", "position": [5, 0, 1], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
        {"name": "Front", "position": [5, 0, -1],
         "components": [{"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true}]}
    ]})");
    struct Case {
        glm::vec2 point;
        const char* object;    // empty: nothing there
        const char* collider;  // the collider's own object
    };
    // Grip is a circle of radius 0.5 at (2, 0): (2.3, 0.2) is about 0.36 from its centre and hits,
    // (2, 0.6) misses by 0.1. The origin is where Mover itself stands, but its body has no
    // collider there.
    const Case cases[] = {
        {{2.3f, 0.2f}, "Mover", "Mover/Grip"},
        {{-2.4f, -0.4f}, "Marker", "Marker"},
        {{5.0f, 0.0f}, "Front", "Front"},  // of two, the nearer the camera (lowest z)
        {{0.0f, 0.0f}, "", ""},
        {{2.0f, 0.6f}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider);
        const auto hit = physics2D().overlapPoint(c.point);
        if (!*c.object) {
            // The message is evaluated only when the expectation fails, which is when `hit` holds
            // something to name.
            EXPECT_FALSE(hit.has_value()) << hit->object->name();
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.object);
        // For Grip the two answers differ: the object is the body's owner, the collider is the
        // child's.
        EXPECT_EQ(hit->collider, object(c.collider).getComponent<Collider2D>());
    }
    // A kinematic body carries its colliders along when its transform moves.
    object("Mover").transform().setPosition({0, 3, 0});
    // The step hands the new pose to the body. Grip then sits at (0, 3) + (2, 0) = (2, 3), and its
    // old place must be empty.
    frames(1);
    EXPECT_FALSE(physics2D().overlapPoint({2.0f, 0.0f}).has_value());
    const auto moved = physics2D().overlapPoint({2.0f, 3.0f});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->object, &object("Mover"));
}

TEST_F(Physics2DTest, TheLayerMatrixDecidesWhatMeetsIncludingLayersChangedLive) {
    const int gas = world->engine().layers().index("Gas");
    // Stops here if the layer name is unknown, since a negative index would make the calls below
    // meaningless.
    ASSERT_GE(gas, 0);
    physics2D().setLayerCollision(gas, 0, false);
    // Set as (gas, 0) and read as (0, gas): a pair has one setting, whichever layer is named
    // first. Gas against itself stays on.
    EXPECT_FALSE(physics2D().layersCollide(0, gas));
    EXPECT_TRUE(physics2D().layersCollide(gas, gas));
    load(scene(disc("Water", 0, 1) + "," + disc("Gas", 2, 1, R"(, "layer": "Gas")") + "," +
               disc("High", 4, 1, R"(, "layer": 20)")));
    // Layers above 15 share Box2D's 16 category bits with lower ones; the matrix still holds.
    physics2D().setLayerCollision(20, 0, false);
    // The ground reaches down to y = -1, so a centre below that has passed right through it, while
    // Water still rests on top.
    seconds(1.0);
    EXPECT_NEAR(object("Water").transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(object("Gas").transform().position().y, -1.0f);
    EXPECT_LT(object("High").transform().position().y, -1.0f);
    // A resting drop that turns to gas falls through from the next step.
    object("Water").setLayer(gas);
    seconds(1.0);
    EXPECT_LT(object("Water").transform().position().y, -1.0f);
    // Switched back on: the matrix is applied to colliders already in the world.
    physics2D().setLayerCollision(gas, 0, true);
    EXPECT_TRUE(physics2D().layersCollide(0, gas));
}

TEST_F(Physics2DTest, ContactsAndTriggerEntriesAreToldOnceToBothSides) {
    // The area spans y = 0 to 2. The drop enters from above and comes to rest inside it, so
    // staying there must not be told as further entries.
    load(scene(R"({"name": "Area", "position": [0, 1, 0],
                   "components": [{"type": "BoxCollider2D", "size": [4, 2], "isTrigger": true},
                                  {"type": "ContactLog"}]},)" +
               disc("Drop", 0, 3, "", physics_test::kLog)));
    // The shared ground text has no listener, so one is added here to hear the ground's side of
    // the contact.
    object("Ground").addComponent<ContactLog>();
    seconds(3.0);
    // The match is exact apart from order: a repeated entry, or one between the area and the
    // ground it touches, would fail.
    EXPECT_THAT(ContactLog::journal(),
                testing::UnorderedElementsAre("Area:trigger2D:Drop", "Drop:trigger2D:Area",
                                              "Drop:contact2D:Ground", "Ground:contact2D:Drop"));
}

TEST_F(Physics2DTest, GravityScaleForceAndVelocityApplyLiveAndBeforeTheFirstStep) {
    load(R"({"objects": [
        {"name": "Floater",
         "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D"}]},
        {"name": "Faller", "position": [5, 0, 0],
         "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}
    ]})");
    auto& floater = *object("Floater").getComponent<Rigidbody2D>();
    floater.setVelocity({1, 0});
    // Read back before the test has run a frame, so the value must be kept even if no step has
    // applied it yet.
    EXPECT_EQ(floater.velocity(), glm::vec2(1, 0));
    seconds(1.0);
    EXPECT_NEAR(object("Floater").transform().position().x, 1.0f, 0.02f);
    EXPECT_NEAR(object("Floater").transform().position().y, 0.0f, 1e-4f);

    auto& faller = *object("Faller").getComponent<Rigidbody2D>();
    // The faller has been dropping for a second. Without gravity it would still coast at the speed
    // it gained, so its velocity is cleared too.
    faller.setGravityScale(0.0f);
    faller.setVelocity({0, 0});
    const float y = object("Faller").transform().position().y;
    seconds(0.5);
    EXPECT_FLOAT_EQ(object("Faller").transform().position().y, y);
    // A force lasts one step: 120 N on 2 kg for 1/60 s adds 1 m/s.
    faller.setMass(2.0f);
    // Puts a step between the change of mass and the force, so the push acts on 2 kg.
    frames(1);
    faller.addForce({120, 0});
    frames(1);
    EXPECT_NEAR(faller.velocity().x, 1.0f, 0.01f);
}

// Box2D lets a resting body fall asleep; it must wake when what holds it up moves or goes.
TEST_F(Physics2DTest, ASleepingBodyFallsWhenWhatHoldsItMovesHidesOrGoes) {
    // `take` is a plain function pointer, so the lambdas capture nothing and get what they need as
    // arguments, used or not.
    struct Case {
        const char* name;
        const char* shelfBody;  // Rigidbody2D fields of the shelf, or null for a bare collider
        void (*take)(engine::Engine& engine, GameObject& shelf, GameObject& under);
        float fall;  // at least this far
    };
    const Case cases[] = {
        {"static shelf moved", nullptr,
         [](engine::Engine&, GameObject& shelf, GameObject&) { shelf.transform().setPosition({10, 3, 0}); }, 1.0f},
        {"kinematic shelf put far away", R"({"type": "Rigidbody2D", "isKinematic": true})",
         [](engine::Engine&, GameObject& shelf, GameObject&) { shelf.transform().setPosition({10, 3, 0}); }, 1.0f},
        {"shelf hidden", nullptr, [](engine::Engine&, GameObject& shelf, GameObject&) { shelf.setActive(false); }, 1.0f},
        {"shelf collider switched off", nullptr,
         [](engine::Engine&, GameObject& shelf, GameObject&) { shelf.getComponent<Collider2D>()->setEnabled(false); }, 1.0f},
        {"shelf destroyed", nullptr,
         [](engine::Engine& engine, GameObject& shelf, GameObject&) { engine.destroy(shelf); }, 1.0f},
        // Onto the shelf, where the lower disc was.
        {"body underneath destroyed", nullptr,
         [](engine::Engine& engine, GameObject&, GameObject& under) { engine.destroy(under); }, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, not once per case, so the loop drops the old
        // world and builds a new one itself.
        world.reset();
        SetUp();
        // A null pointer must not reach std::string, so the choice is made first and brings its
        // own separator.
        const std::string shelfBody = c.shelfBody ? std::string(c.shelfBody) + ", " : "";
        load(scene(R"({"name": "Shelf", "position": [0, 3, 0], "components": [)" + shelfBody +
                   R"({"type": "BoxCollider2D", "size": [2, 0.2]}]},)" + disc("Under", 0, 3.35f) + "," +
                   disc("Top", 0, 3.85f)));
        seconds(3.0);  // long enough for both discs to fall asleep
        const float rest = object("Top").transform().position().y;
        // The shelf's top is at 3.1, so the discs rest near 3.35 and 3.85. Above 3.5 means Top
        // really lies on Under; otherwise the fall measured below would prove nothing.
        ASSERT_GT(rest, 3.5f);
        c.take(world->engine(), object("Shelf"), object("Under"));
        seconds(1.0);
        // With Under gone, Top drops one diameter, 3.85 to 3.35. That is 0.5, so the case asks for
        // 0.45; the others lose the shelf and must fall a full unit.
        EXPECT_LT(object("Top").transform().position().y, rest - c.fall);
    }
}

TEST_F(Physics2DTest, SceneFilesSetEveryField) {
    // The numbers differ within each component, so a value read into the wrong field shows up.
    load(R"({"objects": [{"name": "All", "components": [
        {"type": "Rigidbody2D", "mass": 3, "gravityScale": 0.3, "linearDrag": 0.5, "isKinematic": true,
         "freezeRotation": true},
        {"type": "CircleCollider2D", "isTrigger": true, "offset": [1, 2], "friction": 0.1, "restitution": 0.8,
         "radius": 0.2},
        {"type": "BoxCollider2D", "size": [3, 4]}]}]})");
    GameObject& all = object("All");
    const auto& body = *all.getComponent<Rigidbody2D>();
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_EQ(body.gravityScale(), 0.3f);
    EXPECT_EQ(body.linearDrag(), 0.5f);
    EXPECT_TRUE(body.isKinematic() && body.freezeRotation());
    const auto& circle = *all.getComponent<engine::CircleCollider2D>();
    EXPECT_TRUE(circle.isTrigger);
    EXPECT_EQ(circle.offset, glm::vec2(1, 2));
    EXPECT_EQ(circle.friction, 0.1f);
    EXPECT_EQ(circle.restitution, 0.8f);
    EXPECT_EQ(circle.radius, 0.2f);
    EXPECT_EQ(all.getComponent<engine::BoxCollider2D>()->size, glm::vec2(3, 4));
}

}  // namespace
