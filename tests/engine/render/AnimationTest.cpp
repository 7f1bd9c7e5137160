/*
 * Runs triggered animator clips and particle bursts in a small test world and checks what they do
 * to transforms and particles. Each test builds its own world from one of two JSON scenes, acts on
 * a component or on its object's active flag, then steps by frames or seconds and reads the state
 * back. The animator tests step one frame before the first trigger, then compare children with the
 * rest positions written in the scene. Where a check follows a call with no step between, the
 * effect has to happen inside that call.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <set>
#include <tuple>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderers.h"
#include "support/TestWorld.h"

using testing_support::RecordedWorld;

namespace {

// The rest positions here are repeated as literals in the tests, so change both together. The
// parent stands at x = 2, not at the origin, so a clip that zeroed its position would be noticed.
const char* kCharacter = R"({"objects": [
    {"name": "Character", "position": [2, 0, 0], "components": [{"type": "Animator", "amplitude": 0.5}],
     "children": [{"name": "Body", "position": [0, 1, 0]}, {"name": "Head", "position": [0, 2, 0]}]}
]})";

// Measured in the parent's space, so the character's own position does not count: a head at local
// (0, 2.3, 0) with rest (0, 2, 0) gives 0.3. Turning and scaling do not show up here.
float moved(const engine::GameObject& o, glm::vec3 rest) {
    return glm::distance(o.transform().localPosition(), rest);
}

struct ClipCase {
    const char* clip;
    // Time to run after the trigger before the pose is sampled.
    float seconds;
};

// The case's own words name it in the test list.
void PrintTo(const ClipCase& f, std::ostream* os) {
    // The cast matters because isalnum is undefined for negative char values.
    for (const char* c = f.clip; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, EveryClipMovesTheChildrenAndLeavesTheObjectItself) {
    RecordedWorld w(kCharacter);
    auto& character = w.object("Character");
    auto& head = w.object("Character/Head");
    w.world->frames(1);
    w.get<engine::Animator>("Character").SetTrigger(GetParam().clip);
    w.world->seconds(GetParam().seconds);
    EXPECT_EQ(character.transform().localPosition(), glm::vec3(2, 0, 0));
    EXPECT_EQ(character.transform().localRotation(), glm::quat(1, 0, 0, 0));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.9999 means a turn of about 1.6 degrees. The absolute value is needed because q and -q are
    // the same rotation.
    const bool turned = glm::abs(glm::dot(head.transform().localRotation(), glm::quat(1, 0, 0, 0))) < 0.9999f;
    const bool scaled = head.transform().localScale() != glm::vec3(1.0f);
    EXPECT_TRUE(moved(head, {0, 2, 0}) > 0.01f || turned || scaled) << GetParam().clip;
}

// The lambda's result becomes part of the test name, so clip names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clips, ClipTest,
                         testing::Values(ClipCase{"Idle", 0.4f}, ClipCase{"Dance_1", 0.3f},
                                         ClipCase{"Dance_2", 0.3f}, ClipCase{"Sad", 1.0f}),
                         [](const auto& param) { return std::string(param.param.clip); });

TEST(AnimatorTest, SadDroopsAndStaysDownAndIdleBringsTheChildrenBack) {
    RecordedWorld w(kCharacter);
    auto* animator = &w.get<engine::Animator>("Character");
    auto& body = w.object("Character/Body");
    w.world->frames(1);
    animator->SetTrigger("Sad");
    w.world->seconds(1.0);
    const float low = body.transform().localPosition().y;
    EXPECT_LT(low, 0.8f);
    w.world->seconds(2.0);
    // Three seconds after the trigger the body is still where it was after one, so the clip holds
    // its end pose and does not loop.
    EXPECT_NEAR(body.transform().localPosition().y, low, 0.05f);
    EXPECT_EQ(animator->currentClip, "Sad");

    animator->SetTrigger("Idle");
    w.world->seconds(0.8);  // the idle bob is back at its middle every 0.8 s
    EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 0.01f);
}

TEST(AnimatorTest, AnUnknownTriggerIsReportedAndTheChildrenRest) {
    RecordedWorld w(kCharacter);
    testing_support::LogCapture log;
    w.world->frames(1);
    w.get<engine::Animator>("Character").SetTrigger("Jump");
    EXPECT_TRUE(log.contains("the animator of 'Character' has no clip 'Jump': its children rest"));
    w.world->seconds(0.5);
    EXPECT_LT(moved(w.object("Character/Head"), {0, 2, 0}), 1e-4f);
}

TEST(AnimatorTest, HidingTheCharacterPutsItsChildrenBackInTheirRestingPose) {
    RecordedWorld w(kCharacter);
    w.world->frames(1);
    w.get<engine::Animator>("Character").SetTrigger("Dance_1");
    w.world->seconds(0.3);
    // Without a pose that is clearly off rest, the check after hiding would prove nothing.
    ASSERT_GT(moved(w.object("Character/Head"), {0, 2, 0}), 0.01f);
    w.object("Character").setActive(false);
    EXPECT_LT(moved(w.object("Character/Head"), {0, 2, 0}), 1e-5f);
}

const char* kConfetti = R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Confetti", "active": false, "position": [0, 1, 0],
     "components": [{"type": "ParticleBurst", "count": 50, "lifetime": 1.0, "seed": 7}]}
]})";

TEST(ParticleBurstTest, ABurstFiresWhenItsObjectIsShownThenFallsFadesAndEnds) {
    RecordedWorld w(kConfetti);
    auto& object = w.object("Confetti");
    auto* burst = &w.get<engine::ParticleBurst>("Confetti");
    w.world->frames(2);
    EXPECT_FALSE(burst->isPlaying());
    object.setActive(true);
    ASSERT_EQ(burst->particles().size(), 50u);
    w.world->seconds(0.1);
    // A copy, so that it keeps the state at 0.1 s while the burst runs on.
    const std::vector<engine::ParticleBurst::Particle> early = burst->particles();
    w.world->seconds(0.6);
    // No particle may have ended by 0.7 s, as the loop pairs early and late ones by index.
    ASSERT_EQ(burst->particles().size(), early.size());
    float fallen = 0.0f, fading = 0.0f;
    for (size_t i = 0; i < early.size(); ++i) {
        // Positive when upward speed drops: from 2 to -1 adds 3.
        fallen += early[i].velocity.y - burst->particles()[i].velocity.y;
        fading += burst->colorOf(early[i]).a - burst->colorOf(burst->particles()[i]).a;
    }
    EXPECT_GT(fallen, 0.0f);
    EXPECT_GT(fading, 0.0f);
    // It is drawn while it plays, in one batch of quads.
    const auto world = w.device().of("world");
    ASSERT_FALSE(world.empty());
    // Two triangles of three vertices make one quad.
    EXPECT_EQ(world.back()->vertices % 6, 0u);
    w.world->seconds(1.0);  // past the longest life (1.25 s)
    EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticleBurstTest, TheSameSeedGivesTheSameBurstAndHidingClearsIt) {
    RecordedWorld w(kConfetti);
    auto& object = w.object("Confetti");
    auto* burst = &w.get<engine::ParticleBurst>("Confetti");
    object.setActive(true);
    const std::vector<engine::ParticleBurst::Particle> first = burst->particles();
    object.setActive(false);
    EXPECT_FALSE(burst->isPlaying());
    object.setActive(true);
    ASSERT_EQ(burst->particles().size(), first.size());
    // No time passes after either showing, so these are launch velocities and can be compared
    // exactly.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(burst->particles()[i].velocity, first[i].velocity);
    std::set<std::tuple<float, float, float>> colours;
    for (const auto& p : first) colours.insert({p.color.r, p.color.g, p.color.b});
    // The set drops repeats, so this counts distinct colours, alpha left out.
    EXPECT_GE(colours.size(), 5u);
}

}  // namespace
