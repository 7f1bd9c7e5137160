/*
 * Pins down the order in which component callbacks run as objects are loaded, shown, hidden,
 * copied and destroyed. Recorder components write "label:event" lines to one journal, and the
 * tests compare the lines written by each action with an exact list. The fixture loads a scene
 * with an active parent and child, an inactive object and a disabled component, and the tests
 * advance it with frames(). The journal is shared by all Recorders and outlives a world, so it is
 * cleared before each test and again before the part under test. The last test needs no world and
 * checks only transform maths.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

using testing::ElementsAre;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        // The type has to be known before the scene is loaded, or its components could not be
        // made.
        Recorder::registerType();
        Recorder::journal().clear();
        dir.write("scene.json", R"({"objects": [
            {"name": "A", "components": [{"type": "Recorder", "label": "a1"}, {"type": "Recorder", "label": "a2"}],
             "children": [{"name": "Child", "components": [{"type": "Recorder", "label": "c"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "h"}]},
            {"name": "Off", "components": [{"type": "Recorder", "label": "off", "enabled": false}]}
        ]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->loadScene("scene.json");
    }
    std::vector<std::string>& journal() { return Recorder::journal(); }
    // The result of find is used without a check, so the path must name an existing object.
    // Inactive ones are found as well, which the tests need for Hidden.
    engine::GameObject& object(std::string_view path) { return *world->engine().find(path); }

    // Declared before world and therefore destroyed after it, so the folder outlasts the world
    // that loads from it.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(LifecycleTest, ActiveObjectsAreCreatedAndEnabledOnLoadAndStartBeforeTheirFirstStep) {
    // A disabled component is created but not enabled; an inactive object runs nothing.
    EXPECT_THAT(journal(), ElementsAre("a1:created", "a1:enabled", "a2:created", "a2:enabled", "c:created",
                                       "c:enabled", "off:created"));
    journal().clear();
    // Two frames show that start runs once, and that all the starts come before the first update
    // of any component.
    world->frames(2);
    EXPECT_THAT(journal(), ElementsAre("a1:start", "a2:start", "c:start", "a1:update", "a2:update", "c:update",
                                       "a1:update", "a2:update", "c:update"));
}

TEST_F(LifecycleTest, AnObjectShownLaterWakesThenAndStartsInTheNextStep) {
    world->frames(1);
    journal().clear();
    // created and enabled run inside setActive itself, before any frame; only start waits for the
    // next step. As h was created last, it also updates last.
    object("Hidden").setActive(true);
    EXPECT_THAT(journal(), ElementsAre("h:created", "h:enabled"));
    journal().clear();
    world->frames(1);
    EXPECT_THAT(journal(), ElementsAre("h:start", "a1:update", "a2:update", "c:update", "h:update"));
}

// created and start happen once in a component's life, while enabled and disabled follow each
// change. That is why no start appears after A is shown again. The child's component goes along
// with A although only A was switched.
TEST_F(LifecycleTest, HidingDisablesTheWholeHierarchyAndShowingAgainDoesNotCreateTwice) {
    world->frames(1);
    journal().clear();
    object("A").setActive(false);
    EXPECT_THAT(journal(), ElementsAre("a1:disabled", "a2:disabled", "c:disabled"));
    journal().clear();
    world->frames(1);
    EXPECT_TRUE(journal().empty());
    object("A").setActive(true);
    world->frames(1);
    EXPECT_THAT(journal(), ElementsAre("a1:enabled", "a2:enabled", "c:enabled", "a1:update", "a2:update", "c:update"));
}

TEST_F(LifecycleTest, EnablingAComponentLaterStartsIt) {
    // The object is active and only its component is switched off, so created already ran at load
    // and just enabled and start are left to come.
    auto* off = object("Off").getComponent<Recorder>();
    world->frames(1);
    journal().clear();
    off->setEnabled(true);
    world->frames(1);
    EXPECT_THAT(journal(), ElementsAre("off:enabled", "off:start", "a1:update", "a2:update", "c:update", "off:update"));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndClearsReferences) {
    // The plain reference a must not be used once the frame has ended, as its object is gone by
    // then. The two Refs can still be asked, because they turn false when their target is
    // destroyed; child does so although only its parent was named in destroy.
    engine::GameObject& a = object("A");
    engine::Ref<engine::GameObject> ref(&a);
    engine::Ref<Recorder> child(object("A/Child").getComponent<Recorder>());
    world->frames(1);
    journal().clear();
    world->engine().destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world->frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    EXPECT_EQ(world->engine().find("A"), nullptr);
    // Frame steps ran before the end of the frame; then disabled and destroyed, children first.
    EXPECT_THAT(journal(), ElementsAre("a1:update", "a2:update", "c:update", "a1:disabled", "a2:disabled",
                                       "c:disabled", "c:destroyed", "a2:destroyed", "a1:destroyed"));
}

// Components without a frame step leave the frame's list after their first; those with one keep
// their order as others come and go.
TEST_F(LifecycleTest, FrameStepsKeepTheirOrderAsComponentsComeAndGo) {
    object("A").attach(std::make_unique<engine::Component>());  // no frame step of its own
    // Gives the plain component time to leave the list before a1 is removed too, so the order is
    // tested after both kinds of removal.
    world->frames(2);
    // Destroys one component only: getComponent returns the first Recorder, and A keeps its second
    // one, a2.
    world->engine().destroy(*object("A").getComponent<Recorder>());  // a1
    world->frames(1);
    journal().clear();
    object("Off").getComponent<Recorder>()->setEnabled(true);
    object("Hidden").setActive(true);
    world->frames(2);
    // In the order they were made: Off was made with the scene, hidden H only when shown.
    EXPECT_THAT(journal(), ElementsAre("off:enabled", "h:created", "h:enabled", "off:start", "h:start", "a2:update",
                                       "c:update", "off:update", "h:update", "a2:update", "c:update", "off:update",
                                       "h:update"));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    // "other" points inside the template and "peer" outside it, so a copy must redirect the first
    // and keep the second. The template is inactive and writes nothing itself, so the single
    // created and enabled pair checked below comes from the copy.
    dir.write("copy.json", R"({"objects": [
        {"name": "Template", "active": false,
         "components": [{"type": "Recorder", "label": "t", "number": 7, "list": [1, 2], "other": "Template/Part",
                         "peer": "Outside"}],
         "children": [{"name": "Part"}]},
        {"name": "Outside", "components": [{"type": "Recorder", "label": "o"}]}
    ]})");
    world->loadScene("copy.json");
    engine::GameObject& original = *world->engine().find("Template");
    journal().clear();
    // glm::quat takes w first, so (1, 0, 0, 0) means no rotation.
    engine::GameObject& copy = world->engine().instantiate(original, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    copy.setActive(true);
    auto* r = copy.getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 7);
    EXPECT_THAT(r->list, ElementsAre(1, 2));
    EXPECT_EQ(r->other.get(), copy.findChild("Part"));
    EXPECT_EQ(r->peer.get(), world->engine().find("Outside")->getComponent<Recorder>());
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_THAT(journal(), ElementsAre("t:created", "t:enabled"));

    // Copies made one after another (a batch of drops) each point into themselves, not into the
    // copy before them nor back at the template.
    engine::GameObject& second = world->engine().instantiate(original);
    // Made from the first copy, not from the template, so its inner reference has to be redirected
    // away from that copy's own Part.
    engine::GameObject& third = world->engine().instantiate(copy);
    EXPECT_EQ(second.getComponent<Recorder>()->other.get(), second.findChild("Part"));
    EXPECT_EQ(third.getComponent<Recorder>()->other.get(), third.findChild("Part"));
    EXPECT_EQ(third.getComponent<Recorder>()->peer.get(), world->engine().find("Outside")->getComponent<Recorder>());
    EXPECT_EQ(r->other.get(), copy.findChild("Part"));
}

TEST(TransformTest, EulerAnglesSurviveARoundTripAndParentsCompose) {
    engine::GameObject parent("p");
    // The last set turns x close to 90 degrees, where Euler angles become ambiguous, and has 270
    // about z, which must come back as 270 and not as -90.
    for (glm::vec3 e : {glm::vec3(0, 0, 30), glm::vec3(10, 20, 30), glm::vec3(80, 45, 270)}) {
        parent.transform().setLocalEulerAngles(e);
        const glm::vec3 back = parent.transform().localEulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << "angle " << i << " of " << e.z;
    }
    // Scale comes first, then rotation, then position: (1, 0, 0) is doubled to (2, 0, 0), turned a
    // quarter about z to (0, 2, 0) and moved to (1, 2, 0). Another order would give a different
    // point.
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalPosition({1, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    glm::vec3 p = parent.transform().transformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.y, 2.0f, 1e-5);
}

}  // namespace
