/*
 * Runs tweens in a small test world and checks what they do to values and transforms as frames
 * pass. A typical test builds options with `linear`, starts a tween on an object of the scene,
 * advances the world by frames or seconds, and then compares the reported value or the transform.
 * Linear easing keeps the expected numbers simple proportions of elapsed time. Callbacks capture
 * local variables by reference, so those locals have to outlive the frames that are run.
 * Parameterised suites reuse the same fixture for loop codes and for local against world
 * coordinates.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace tween = engine::tween;
using engine::TweenOptions;
using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Length of one frame in seconds, used to express tween times as whole frame counts.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kLinear = static_cast<int>(engine::Ease::Linear);

// With this easing, progress equals elapsed time divided by `time`, so a tween from 0 to 1 over
// one second shows 0.25 after 0.25 s.
TweenOptions linear(float time, int loop = 0, float delay = 0.0f) {
    TweenOptions o;
    o.time = time;
    o.loop = loop;
    o.delay = delay;
    o.ease = kLinear;
    return o;
}

// Measures the straight-line distance between the vectors, not each component, and accepts a
// distance equal to the tolerance.
MATCHER_P2(Near3, expected, tolerance, "") {
    return glm::length(arg - expected) <= tolerance;
}

// Gives each test a fresh world with a parent at x = 10, its child at local x = 1, and a box
// without a position.
class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before `loadScene` below reads it from the same directory.
        dir.write("scene.json", R"({"objects": [
            {"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Child", "position": [1, 0, 0]}]},
            {"name": "Box"}
        ]})");
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        world->loadScene("scene.json");
    }
    // Dereferences the lookup result directly, so the path must name an object that is in the
    // scene. Children are reached through their parent, as in "Parent/Child".
    engine::GameObject& object(std::string_view path) { return *world->engine().find(path); }
    engine::TweenSystem& system() { return *world->engine().system<engine::TweenSystem>(); }

    // Declared before `world`, so it is destroyed after it and the directory outlives the world
    // that was given its path.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(TweenTest, AValueTweenReportsEveryStepEndsOnItsTargetAndCompletesOnce) {
    std::vector<float> values;
    int completed = 0;
    // Six frames for a distance of 6 makes each step exactly 1, hence the values 11, 12 and so on
    // up to 16.
    TweenOptions o = linear(6 * kStep);
    o.onComplete = [&] {
        ++completed;
        // The last value has been reported by the time the tween completes.
        EXPECT_EQ(values.size(), 6u);
    };
    tween::value(object("Box"), 10.0f, 16.0f, o, [&](float v) { values.push_back(v); });
    EXPECT_TRUE(values.empty()) << "nothing runs before the first frame";
    // Two frames more than the tween needs, so a value reported after the end or a second
    // completion would show up.
    world->frames(8);
    // The first five values allow for rounding; the last must equal the target exactly.
    EXPECT_THAT(values, ElementsAre(FloatNear(11.0f, 1e-3f), FloatNear(12.0f, 1e-3f),
                                    FloatNear(13.0f, 1e-3f), FloatNear(14.0f, 1e-3f),
                                    FloatNear(15.0f, 1e-3f), 16.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween::isTweening(object("Box")));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameTakesItsFirstStepInTheNextFrame) {
    std::vector<float> values;
    // A frame has already run when the tween is made, and the next one must report a full step of
    // 1/60, neither 0 nor two steps.
    world->frames(1);
    tween::value(object("Box"), 0.0f, 1.0f, linear(1.0f), [&](float v) { values.push_back(v); });
    world->frames(1);
    EXPECT_THAT(values, ElementsAre(FloatNear(kStep, 1e-5f)));
}

// Samples must be listed in rising time order, because the test advances by the difference between
// neighbours.
struct LoopCase {
    int loop;
    std::vector<std::pair<double, float>> samples;  // seconds since start -> value
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << "loop code " << c.loop;
}

class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, RunsOverSeveralPeriodsUntilStopped) {
    // Starts outside the tween's range of 0 to 1, so a callback that never ran can't match an
    // expected value.
    float last = -1.0f;
    bool completed = false;
    TweenOptions o = linear(1.0f, GetParam().loop);
    o.onComplete = [&] { completed = true; };
    tween::value(object("Box"), 0.0f, 1.0f, o, [&](float v) { last = v; });
    double at = 0.0;
    for (const auto& [seconds, expected] : GetParam().samples) {
        // `seconds` advances by a duration while the samples hold absolute times: going from 0.25
        // to 1.25 runs one more second.
        world->seconds(seconds - at);
        at = seconds;
        EXPECT_NEAR(last, expected, 1e-3f) << "at " << seconds << " s";
    }
    EXPECT_TRUE(tween::isTweening(object("Box")));
    tween::stopAll(object("Box"));
    // Extra frames after the stop would expose a completion that arrives late.
    world->frames(3);
    EXPECT_FALSE(tween::isTweening(object("Box")));
    EXPECT_FALSE(completed) << "a looping tween never completes";
}

// Code 1 starts over each period, so 1.25 s gives 0.25. Code 2 runs back and forth: 1.25 s is a
// quarter into the way back and gives 0.75, and 2.25 s is on the way up again at 0.25.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    testing::Values(
        LoopCase{1, {{0.25, 0.25f}, {1.25, 0.25f}, {2.5, 0.5f}, {3.75, 0.75f}}},
        LoopCase{2, {{0.25, 0.25f}, {1.25, 0.75f}, {2.25, 0.25f}, {3.5, 0.5f}, {3.75, 0.25f}}}));

TEST_F(TweenTest, ADelayHoldsTheStartAndTheTweenThenRunsItsFullTime) {
    std::vector<float> values;
    bool completed = false;
    TweenOptions o = linear(1.0f, 0, 0.5f);
    o.onComplete = [&] { completed = true; };
    tween::value(object("Box"), 0.0f, 1.0f, o, [&](float v) { values.push_back(v); });
    // Still 0.05 s short of the delay, so the callback must not have been called at all, not even
    // with the start value.
    world->seconds(0.45);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(tween::isTweening(object("Box"))) << "a waiting tween counts";
    // One second in total: 0.5 s of delay plus half of the tween's own second, which gives 0.5.
    world->seconds(0.55);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.5f, 1e-3f);
    // At 1.45 s the tween is 0.05 s from its end; the step after that reaches 1.5 s, delay plus
    // full time.
    world->seconds(0.45);
    EXPECT_FALSE(completed);
    world->seconds(0.05);
    EXPECT_TRUE(completed);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweenTest, AFromTweenJumpsAtOnceEvenWhileItWaits) {
    engine::GameObject& box = object("Box");
    // The given point is where the tween starts; it ends where the box stood at the call, which is
    // the origin.
    tween::moveFrom(box, {0.0f, 5.0f, 0.0f}, linear(1.0f, 0, 0.5f));
    EXPECT_THAT(box.transform().position(), Near3(glm::vec3(0.0f, 5.0f, 0.0f), 1e-6f));
    world->seconds(0.5);
    EXPECT_THAT(box.transform().position(), Near3(glm::vec3(0.0f, 5.0f, 0.0f), 1e-4f));
    world->seconds(1.0);
    EXPECT_EQ(box.transform().position(), glm::vec3(0.0f));
}

// Both expectations are in local coordinates, whichever space the tween itself uses, so the two
// cases can be compared directly.
struct MoveCase {
    bool isLocal;
    glm::vec3 startLocal;  // right after the call
    glm::vec3 halfLocal;   // half way
};
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << (c.isLocal ? "local" : "world");
}

class TweenMoveFromTest : public TweenTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(TweenMoveFromTest, UsesLocalOrWorldCoordinatesUnderAMovedParent) {
    // Parent at x = 10, child at local x = 1 (world 11); the tween starts from x = 0.
    engine::GameObject& child = object("Parent/Child");
    TweenOptions o = linear(1.0f);
    o.isLocal = GetParam().isLocal;
    tween::moveFrom(child, glm::vec3(0.0f), o);
    EXPECT_THAT(child.transform().localPosition(), Near3(GetParam().startLocal, 1e-5f));
    // In world space the halfway point is x = 5.5, and taking off the parent's 10 leaves local
    // -4.5. In local space it is simply 0.5.
    world->seconds(0.5);
    EXPECT_THAT(child.transform().localPosition(), Near3(GetParam().halfLocal, 1e-3f));
    world->seconds(0.5);
    EXPECT_THAT(child.transform().localPosition(), Near3(glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_THAT(child.transform().position(), Near3(glm::vec3(11.0f, 0.0f, 0.0f), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(Spaces, TweenMoveFromTest,
                         testing::Values(MoveCase{true, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},
                                         // World x 0 -> 11: local -10 -> 1.
                                         MoveCase{
                                             false, {-10.0f, 0.0f, 0.0f}, {-4.5f, 0.0f, 0.0f}}));

TEST_F(TweenTest, ScaleFromReturnsToTheScaleItHadAndScaleToStartsWhereTheDelayLeftIt) {
    engine::GameObject& box = object("Box");
    TweenOptions pop = linear(0.5f);
    pop.ease = static_cast<int>(engine::Ease::OutBack);
    tween::scaleFrom(box, glm::vec3(0.0f), pop);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(0.0f));
    // 0.4 s of 0.5 s is progress 0.8, where the out-back curve is past its target.
    world->seconds(0.4);
    EXPECT_GT(box.transform().localScale().x, 1.0f) << "out-back overshoots on the way";
    world->seconds(0.1);
    EXPECT_EQ(box.transform().localScale(), glm::vec3(1.0f));

    engine::GameObject& parent = object("Parent");
    tween::scaleTo(parent, glm::vec3(3.0f), linear(1.0f, 0, 0.5f));
    world->seconds(0.25);
    // Changes the scale while the tween is still waiting. Half way from 2 to 3 is 2.5; a start
    // value taken at the call would give 2 instead.
    parent.transform().setLocalScale(glm::vec3(2.0f));
    world->seconds(0.25 + 0.5);
    EXPECT_THAT(parent.transform().localScale(), Near3(glm::vec3(2.5f), 1e-3f));
}

TEST_F(TweenTest, StopAllLeavesTheObjectWhereItStandsWithoutCompleting) {
    engine::GameObject& box = object("Box");
    bool completed = false;
    TweenOptions o = linear(1.0f);
    o.onComplete = [&] { completed = true; };
    tween::moveTo(box, {4.0f, 0.0f, 0.0f}, o);
    // A second tween of another kind on the same box, so `stopAll` has to end both. They share the
    // options, so either one completing would set the flag.
    tween::value(box, 0.0f, 1.0f, o, [](float) {});
    world->seconds(0.5);
    tween::stopAll(box);
    EXPECT_FALSE(tween::isTweening(box));
    world->seconds(1.0);
    EXPECT_THAT(box.transform().position(), Near3(glm::vec3(2.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ANewMoveTweenTakesOverFromTheOneRunning) {
    engine::GameObject& box = object("Box");
    bool firstCompleted = false;
    TweenOptions first = linear(1.0f);
    first.onComplete = [&] { firstCompleted = true; };
    tween::moveTo(box, {10.0f, 0.0f, 0.0f}, first);
    world->seconds(0.5);
    // Replaces the first move at its halfway point. If both kept running, the end position or the
    // first completion flag would give it away.
    tween::moveTo(box, {5.0f, 10.0f, 0.0f}, linear(1.0f));
    world->seconds(1.0);
    EXPECT_THAT(box.transform().position(), Near3(glm::vec3(5.0f, 10.0f, 0.0f), 1e-5f));
    EXPECT_FALSE(firstCompleted);
    // Counts tweens in the whole system, so a replaced tween that lingered would be noticed even
    // if it moved nothing.
    EXPECT_EQ(system().count(), 0u);
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndQuietly) {
    int calls = 0;
    bool completed = false;
    TweenOptions o = linear(1.0f);
    o.onComplete = [&] { completed = true; };
    tween::value(object("Parent/Child"), 0.0f, 1.0f, o, [&](float) { ++calls; });
    tween::scaleTo(object("Parent/Child"), glm::vec3(2.0f), o);
    world->seconds(0.25);
    const int before = calls;
    // Destroys the parent although the tweens belong to the child, so they must end along with the
    // hierarchy.
    world->engine().destroy(object("Parent"));
    world->seconds(1.0);
    // Leaves room for one last call around the destruction; a tween that lived on would add dozens
    // within the second that was run.
    EXPECT_LE(calls, before + 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(system().count(), 0u);
}

TEST_F(TweenTest, AHiddenObjectsTweensKeepTheirTimeUntilItIsShownAgain) {
    engine::GameObject& box = object("Box");
    float last = -1.0f;
    tween::value(box, 0.0f, 1.0f, linear(1.0f), [&](float v) { last = v; });
    world->seconds(0.25);
    box.setActive(false);
    world->seconds(2.0);
    EXPECT_NEAR(last, 0.25f, 1e-3f);
    EXPECT_TRUE(tween::isTweening(box));
    box.setActive(true);
    // Only visible time counts: 0.25 s before hiding plus 0.25 s after gives 0.5, and the 2 s in
    // between add nothing.
    world->seconds(0.25);
    EXPECT_NEAR(last, 0.5f, 1e-3f);
}

TEST_F(TweenTest, BadOptionsAreRejectedByValueBeforeAnythingMoves) {
    // `named` is text the exception message must contain, so the caller learns which option was
    // wrong and what value it had.
    struct Bad {
        TweenOptions options;
        std::string named;
    };
    TweenOptions negative = linear(-1.0f);
    TweenOptions lateDelay = linear(1.0f, 0, -2.0f);
    TweenOptions badEase = linear(1.0f);
    badEase.ease = 33;
    TweenOptions badLoop = linear(1.0f, 3);
    // Zero time is valid for a single run, as the last test shows, but is rejected together with a
    // loop.
    TweenOptions endlessZero = linear(0.0f, 1);
    const std::vector<Bad> cases = {{negative, "time -1"},
                                    {lateDelay, "delay -2"},
                                    {badEase, "ease code 33"},
                                    {badLoop, "loop code 3"},
                                    {endlessZero, "looping"}};
    engine::GameObject& box = object("Box");
    for (const auto& c : cases) {
        try {
            // A from tween moves its object at the call itself, so an unchanged position proves
            // the options were checked first.
            tween::moveFrom(box, {9.0f, 9.0f, 9.0f}, c.options);
            ADD_FAILURE() << "accepted: " << c.named;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.named));
        }
        EXPECT_EQ(box.transform().position(), glm::vec3(0.0f)) << c.named;
    }
    EXPECT_FALSE(tween::isTweening(box));
}

TEST_F(TweenTest, AZeroTimeTweenJumpsToItsEndAtTheNextStep) {
    engine::GameObject& box = object("Box");
    bool completed = false;
    TweenOptions o = linear(0.0f);
    o.onComplete = [&] { completed = true; };
    tween::moveTo(box, {3.0f, 0.0f, 0.0f}, o);
    // One frame is enough for both the exact end position and the completion, with no intermediate
    // value.
    world->frames(1);
    EXPECT_EQ(box.transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(completed);
}

}  // namespace
