/*
 * Checks what a transform tells the watches on it, and that its parent link, child flag, follower
 * count and kept world matrices stay right as the scene tree changes. The fixture loads a
 * four-object scene and hangs two recording watches on the leaf; a test then changes an object and
 * compares what the watches wrote down, or reads the transforms back. The two table tests run
 * their cases on one world without resetting it, so each case starts from the tree and poses the
 * one before it left, and their order matters.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectWatch.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::ObjectWatch;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Writes down each change as a word, in the order heard, so comparing whole lists also shows a
// call that is missing, extra or doubled.
class Watch : public ObjectWatch {
public:
    explicit Watch(bool followsParents) : ObjectWatch(followsParents) {}
    void objectChanged(Change change) override {
        // The change's value is the index, so the names must stand in the order of the Change
        // enumerators, 0 to 3.
        static const char* names[] = {"moved", "parentMoved", "layer", "components"};
        heard.push_back(names[static_cast<int>(change)]);
    }
    std::vector<std::string> heard;
};

// Root > Mid > Leaf, and Other beside them; Leaf carries a watch that follows parents and one that
// does not.
class TransformWatchTest : public testing::Test {
public:
    void SetUp() override {
        dir.write("scene.json", R"({"objects": [
            {"name": "Root", "children": [{"name": "Mid", "children": [{"name": "Leaf"}]}]},
            {"name": "Other"}]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->loadScene("scene.json");
        root = &object("Root");
        mid = &object("Root/Mid");
        leaf = &object("Root/Mid/Leaf");
        other = &object("Other");
        leaf->transform().addWatch(follower);
        leaf->transform().addWatch(ownOnly);
    }
    // The watches are declared after the world and so are destroyed before it; taking them off
    // here keeps the leaf's transform from referring to watches that are gone while the world
    // comes down.
    void TearDown() override {
        leaf->transform().removeWatch(follower);
        leaf->transform().removeWatch(ownOnly);
    }
    // The result of find is dereferenced unchecked, so the path must name an object in the scene.
    GameObject& object(std::string_view path) { return *world->engine().find(path); }

    // Declared before the world, so the folder outlives the engine that reads from it.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
    Watch follower{true};
    Watch ownOnly{false};
};

TEST_F(TransformWatchTest, EachWatchHearsWhatConcernsIt) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and reach the fixture through t.
        // That needs its members public, since a derived test may not use protected ones through a
        // reference to the base.
        void (*act)(TransformWatchTest& t);
        std::vector<std::string> follower, ownOnly;
    };
    const std::vector<Case> cases = {
        {"its own position", [](TransformWatchTest& t) { t.leaf->transform().setLocalPosition({1, 0, 0}); },
         {"moved"}, {"moved"}},
        {"its own world rotation", [](TransformWatchTest& t) { t.leaf->transform().setEulerAngles({0, 0, 30}); },
         {"moved"}, {"moved"}},
        {"its own scale", [](TransformWatchTest& t) { t.leaf->transform().setLocalScale({2, 2, 2}); },
         {"moved"}, {"moved"}},
        {"the parent's position", [](TransformWatchTest& t) { t.mid->transform().setPosition({0, 1, 0}); },
         {"parentMoved"}, {}},
        {"the grandparent's rotation", [](TransformWatchTest& t) {
             // A change two levels up is heard once, not once per level, and only by the watch
             // that follows parents.
             t.root->transform().setLocalEulerAngles({0, 0, 90});
         },
         {"parentMoved"}, {}},
        {"an object beside it", [](TransformWatchTest& t) { t.other->transform().setPosition({5, 0, 0}); }, {}, {}},
        {"its layer", [](TransformWatchTest& t) { t.leaf->setLayer(3); }, {"layer"}, {"layer"}},
        {"its layer set to what it is", [](TransformWatchTest& t) { t.leaf->setLayer(t.leaf->layer()); }, {}, {}},
        {"a component added and removed", [](TransformWatchTest& t) {
             auto& c = t.leaf->attach(std::make_unique<engine::Component>());
             engine::Engine::current().destroy(c);
             // A frame runs before the lists are compared, so that the destroy has taken effect:
             // one entry for the adding, one for the removal.
             t.world->frames(1);
         },
         {"components", "components"}, {"components", "components"}},
        {"a write back by the follower itself", [](TransformWatchTest& t) {
             // Quiet only towards the watch passed in, which made the change itself; the other
             // watch on the same transform still hears it.
             t.leaf->transform().setLocalPoseQuietly({1, 1, 0}, glm::quat(1, 0, 0, 0), t.follower);
         },
         {}, {"moved"}},
        {"a new parent", [](TransformWatchTest& t) { t.mid->setParent(t.other, false); }, {"parentMoved"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        follower.heard.clear();
        ownOnly.heard.clear();
        c.act(*this);
        EXPECT_EQ(follower.heard, c.follower);
        EXPECT_EQ(ownOnly.heard, c.ownOnly);
    }
}

// The count of following watches below an object moves with the subtree, so the new parent's moves
// are told and the old parent's are not.
TEST_F(TransformWatchTest, AMovedSubtreeIsToldOfItsNewParentsMovesOnly) {
    mid->setParent(other, true);
    // Getting a new parent is itself told as parentMoved, so the list is emptied before the moves
    // under test.
    follower.heard.clear();
    root->transform().setPosition({1, 0, 0});
    EXPECT_THAT(follower.heard, IsEmpty());
    other->transform().setPosition({2, 0, 0});
    EXPECT_THAT(follower.heard, ElementsAre("parentMoved"));
    EXPECT_EQ(root->transform().followersInTree(), 0u);
    // One, not two: the leaf also carries ownOnly, but a watch that does not follow parents is not
    // counted.
    EXPECT_EQ(other->transform().followersInTree(), 1u);
    // A watch that leaves takes its count along.
    leaf->transform().removeWatch(follower);
    EXPECT_EQ(other->transform().followersInTree(), 0u);
    // Put back so that the teardown finds both watches in place.
    leaf->transform().addWatch(follower);
    EXPECT_EQ(other->transform().followersInTree(), 1u);
}

}  // namespace

namespace {

// A transform keeps its parent and whether it has children as the tree changes, so code walking
// up transforms (the physics writing back poses) need not ask the objects.
TEST_F(TransformWatchTest, ATransformFollowsTheTreeItsObjectIsIn) {
    auto parentOf = [](const GameObject* o) { return o->transform().parent(); };
    EXPECT_EQ(parentOf(leaf), &mid->transform());
    EXPECT_EQ(parentOf(root), nullptr);
    EXPECT_TRUE(mid->transform().hasChildren());
    EXPECT_FALSE(leaf->transform().hasChildren());

    leaf->setParent(other, true);
    EXPECT_EQ(parentOf(leaf), &other->transform());
    // Leaf was the only child of Mid, so the flag has to fall as it leaves.
    EXPECT_FALSE(mid->transform().hasChildren());
    EXPECT_TRUE(other->transform().hasChildren());

    leaf->setParent(nullptr, true);
    EXPECT_EQ(parentOf(leaf), nullptr);
    EXPECT_FALSE(other->transform().hasChildren());

    // Root now has two children, Mid and the copy, so destroying the copy must not clear the flag
    // while Mid remains.
    GameObject& copy = world->engine().instantiate(*mid, root);
    EXPECT_EQ(parentOf(&copy), &root->transform());
    world->engine().destroy(copy);
    world->frames(1);
    EXPECT_TRUE(root->transform().hasChildren());  // Mid is still there
    mid->setParent(other, false);
    EXPECT_FALSE(root->transform().hasChildren());
    leaf->setParent(mid, true);  // back where the fixture's teardown finds it
}

// World matrices are kept until something at or above the transform changes; every kind of
// change has to reach the transforms below.
TEST_F(TransformWatchTest, KeptWorldMatricesFollowEveryChangeAbove) {
    leaf->transform().setLocalPosition({1, 0, 0});
    struct Case {
        const char* what;
        void (*act)(TransformWatchTest& t);
        glm::vec3 leafAt;
        float leafTurn;  // degrees about z
    };
    const std::vector<Case> cases = {
        {"the root moves",
         [](TransformWatchTest& t) {
             t.root->transform().setLocalPosition({0, 2, 0});
         },
         {1, 2, 0},
         0},
        {"the middle turns",
         [](TransformWatchTest& t) {
             // The leaf's (1, 0, 0) turns to (0, 1, 0), and the root's height of 2 lifts it to (0,
             // 3, 0).
             t.mid->transform().setLocalEulerAngles({0, 0, 90});
         },
         {0, 3, 0},
         90},
        {"the root grows",
         [](TransformWatchTest& t) {
             // Scale acts on what is below the root, not on its own position: 1 * 2 + 2 = 4.
             t.root->transform().setLocalScale({2, 2, 2});
         },
         {0, 4, 0},
         90},
        {"the leaf is written back quietly",
         [](TransformWatchTest& t) {
             // Though the follower is not told, the kept matrix must still be renewed: 2 along the
             // turned axis, doubled by the root, plus 2 gives 6.
             t.leaf->transform().setLocalPoseQuietly({2, 0, 0}, glm::quat(1, 0, 0, 0), t.follower);
         },
         {0, 6, 0},
         90},
        {"the middle moves under another parent",
         [](TransformWatchTest& t) { t.mid->setParent(t.other, false); },
         {0, 2, 0},
         90},
        {"the new parent moves",
         [](TransformWatchTest& t) {
             // Mid kept its local pose under the unscaled new parent, which left the leaf at (0,
             // 2, 0); this move adds 5 along x.
             t.other->transform().setPosition({5, 0, 0});
         },
         {5, 2, 0},
         90},
        {"the leaf is placed in the world",
         [](TransformWatchTest& t) {
             t.leaf->transform().setPosition({1, 1, 1});
         },
         {1, 1, 1},
         90},
        {"the new parent turns",
         [](TransformWatchTest& t) {
             // The leaf at (1, 1, 1) is (-4, 1, 1) from its parent at (5, 0, 0). A quarter turn
             // makes that (-1, -4, 1), so it lands at (4, -4, 1), and the turns add up to 180.
             t.other->transform().setEulerAngles({0, 0, 90});
         },
         {4, -4, 1},
         180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The matrices and rotations above are worked out and kept.
        (void)leaf->transform().position();
        (void)leaf->transform().rotation();
        c.act(*this);
        const glm::vec3 at = leaf->transform().position();
        EXPECT_NEAR(glm::distance(at, c.leafAt), 0.0f, 1e-5f)
            << at.x << ", " << at.y << ", " << at.z;
        // The leaf's world position is its own origin, whatever its turn and scale, so this shows
        // that the inverse was renewed too.
        EXPECT_NEAR(glm::length(leaf->transform().inverseTransformPoint(at)), 0.0f, 1e-5f);
        const glm::quat expected = glm::angleAxis(glm::radians(c.leafTurn), glm::vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(leaf->transform().rotation(), expected)), 1.0f, 1e-6f);
    }
    mid->setParent(root, false);
}

}  // namespace
