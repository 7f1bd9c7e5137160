/*
 * Plays a small level with two cups by handing drops straight to the cups' trigger handler, then
 * reads what a player would see: mood, face shapes, the base's transform and particles. The
 * fixture starts the level before a test body runs; pour supplies the drops and the test advances
 * the world's time, since some effects need frames to show. Both cups belong to one game, so drops
 * poured into one can win or lose the level for the other's character as well.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics3D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderers.h"
#include "game/LevelFixture.h"
#include "game/collect/CharacterController.h"
#include "game/collect/CollectingHandler.h"
#include "game/level/GameManager.h"
#include "game/liquid/WaterCreator.h"

// How a character and its cup look as a level plays: the face follows the mood, the base stays
// on the ground, confetti comes from the characters and liquid splashes where it lands.

namespace {

using Mood = CharacterController::Mood;

// The cup names its character, and the character its body and base, by paths that begin with the
// cup's own name. The name is pasted into each path so that two cups can stand in one level
// without sharing parts.
std::string collector(const char* name, float x) {
    const std::string n = name;
    return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(x) + R"(, -5, 0],
      "components": [{"type": "CollectingHandler", "CharacterControllerRef": ")" + n + R"(/Character"}],
      "children": [{"name": "Character", "position": [0, -0.15, 1.2], "components": [
          {"type": "CharacterController", "CharacterMesh": ")" + n + R"(/Character/Body", "BaseMesh": ")" + n + R"(/Character/Base"},
          {"type": "Animator"}],
        "children": [
          {"name": "Body", "position": [0, 0.35, 0], "scale": [1, 0.65, 1], "components": [{"type": "MeshRenderer", "mesh": "Capsule"}],
           "children": [
             {"name": "EyeWhiteL", "position": [-0.2, 0.35, -0.42], "scale": [0.3, 0.4, 0.1]},
             {"name": "EyeWhiteR", "position": [0.2, 0.35, -0.42], "scale": [0.3, 0.4, 0.1]},
             {"name": "EyeL", "position": [-0.18, 0.33, -0.48], "scale": [0.14, 0.2, 0.05]},
             {"name": "EyeR", "position": [0.22, 0.33, -0.48], "scale": [0.14, 0.2, 0.05]},
             {"name": "Mouth", "position": [0, 0, -0.45], "scale": [0.3, 0.08, 0.05]}]},
          {"name": "Base", "position": [0, -0.6, 0], "scale": [1.5, 0.2, 1.5], "components": [{"type": "MeshRenderer", "mesh": "Cylinder"}]}]}]})";
}

// Rows times columns give the targets: 20 blue and 10 red drops, 30 in all. The counts poured
// below depend on them, so changing a row count moves the points where a character dances or the
// level is won.
const std::string kLevel = R"({"name": "Level", "components": [{"type": "LevelInfo",
    "LiquidList": ["Blue", "Red"], "LiquidTagsList": [1, 2],
    "CollectingHandlersList": ["CollectorBlue", "CollectorRed"], "CollectingHandlersTagList": [1, 2]}],
  "children": [
    {"name": "Template", "active": false},
    {"name": "Blue", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 20, "columns": 1, "isPipe": false}]},
    {"name": "Red", "active": false, "components": [{"type": "WaterCreator", "waterParticle": "Template", "rows": 10, "columns": 1, "isPipe": false}]},
    )" + collector("CollectorBlue", -2.7f) + "," + collector("CollectorRed", 2.7f) + "]}";

// A drop outside any scene, drawn in its liquid's colour: the collector looks at its tag, its
// marker and its look.
struct Drop {
    // The collider pointer refers to a component of the object beside it, so it is usable only
    // while the drop lives.
    Drop(const std::string& tag, std::shared_ptr<engine::Material> material, glm::vec3 at) : object("Drop") {
        object.setTag(tag);
        object.transform().setPosition(at);
        object.addComponent<LiquidDropHandler>();
        collider = &object.addComponent<engine::SphereCollider>();
        object.addComponent<engine::MeshRenderer>().material = std::move(material);
    }
    engine::GameObject object;
    engine::SphereCollider* collider;
};

class CharacterLookTest : public testing::Test {
protected:
    CharacterLookTest() : level(kLevel) { level.start(); }

    CollectingHandler& cup(const char* name) {
        return *level.object(std::string("Levels/Level1/") + name).getComponent<CollectingHandler>();
    }
    CharacterController& character(const char* name) { return *cup(name).CharacterControllerRef; }
    // Calls the trigger handler directly, with no physics step between, so a whole pour lands
    // within one frame. The drops sit half a unit above the cup and stay in the vector until the
    // test ends, which lets a test ask afterwards where they landed.
    void pour(const char* into, const std::string& tag, int count) {
        auto material = std::make_shared<engine::Material>();
        material->color = {0.2f, 0.4f, 1.0f, 1.0f};
        const glm::vec3 at = level.object(std::string("Levels/Level1/") + into).transform().position();
        for (int i = 0; i < count; ++i) {
            drops.push_back(std::make_unique<Drop>(tag, material, at + glm::vec3(0, 0.5f, 0)));
            cup(into).onTriggerEnter(*drops.back()->collider);
        }
    }
    // The face as numbers: mouth and eye shapes and where the pupils look.
    std::vector<float> face(const char* name) {
        engine::GameObject& body = level.object(std::string("Levels/Level1/") + name + "/Character/Body");
        std::vector<float> out;
        // Three numbers for each part, nine in all, taken from the left eye only. The values are
        // compared exactly, so a mood has to set its face to the same numbers each time.
        for (const char* part : {"Mouth", "EyeWhiteL", "EyeL"}) {
            const engine::Transform& t = body.findChild(part)->transform();
            out.insert(out.end(), {t.localScale().x, t.localScale().y, t.localPosition().y});
        }
        return out;
    }

    testing_support::LevelFixture level;
    std::vector<std::unique_ptr<Drop>> drops;
};

TEST_F(CharacterLookTest, TheFaceShowsWaitingFillingDancingAndSad) {
    std::vector<std::pair<Mood, std::vector<float>>> seen;
    // A frame runs before the face is recorded, so that it is read after the character has had an
    // update in its new mood.
    auto look = [&](const char* who, Mood expected) {
        level.world().frames(1);
        EXPECT_EQ(character(who).mood(), expected);
        seen.emplace_back(expected, face(who));
    };
    look("CollectorBlue", Mood::Waiting);
    pour("CollectorBlue", "Type1", 5);
    look("CollectorBlue", Mood::Filling);
    // With no new drops for 0.6 seconds, filling lapses back into waiting.
    level.world().seconds(0.6);
    look("CollectorBlue", Mood::Waiting);
    pour("CollectorRed", "Type2", 9);  // 90 % of its own: it dances
    look("CollectorRed", Mood::Dancing);
    pour("CollectorBlue", "Type2", 10);  // ten wrong drops lose the level
    look("CollectorBlue", Mood::Sad);
    // One face a mood, four different faces.
    std::set<std::vector<float>> faces;
    for (const auto& [mood, f] : seen) faces.insert(f);
    // Five looks were recorded and Waiting occurs twice, so four distinct faces means that pair
    // matches exactly and no two moods share a face.
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(seen[0].second, seen[2].second);  // back to waiting, back to the waiting face
}

TEST_F(CharacterLookTest, ASadCharacterDroopsWhileItsBaseStaysFlatOnTheGround) {
    // Looked up directly under the cup, though the level's text nests it under Character: once the
    // level has started, the base no longer hangs from the part that droops.
    engine::GameObject& base = level.object("Levels/Level1/CollectorBlue/Base");
    const glm::vec3 scale = base.transform().lossyScale();
    const glm::vec3 position = base.transform().position();
    const float bodyHeight = character("CollectorBlue").CharacterMesh->transform().position().y;
    // The wrong drops go into the red cup but the blue character is examined, so the loss has to
    // reach characters whose own cup took nothing.
    pour("CollectorRed", "Type1", 10);
    ASSERT_EQ(character("CollectorBlue").mood(), Mood::Sad);
    level.world().seconds(1.0);
    EXPECT_LT(character("CollectorBlue").CharacterMesh->transform().position().y, bodyHeight - 0.02f);
    const glm::quat turn = base.transform().rotation();
    // No rotation is w = 1 or w = -1, the same turn either way, hence the absolute value.
    EXPECT_NEAR(std::abs(turn.w), 1.0f, 1e-5f) << "the base tilted";
    EXPECT_NEAR(glm::distance(base.transform().lossyScale(), scale), 0.0f, 1e-5f) << "the base changed size";
    EXPECT_NEAR(glm::distance(base.transform().position(), position), 0.0f, 1e-5f);
}

TEST_F(CharacterLookTest, ConfettiComesFromEachCharacterAfterTheWin) {
    pour("CollectorBlue", "Type1", 20);
    pour("CollectorRed", "Type2", 7);  // 27 of 30: the win
    // The confetti follows the win after a delay, so time has to pass before there is a burst to
    // find.
    level.world().seconds(1.05);
    for (const char* name : {"CollectorBlue", "CollectorRed"}) {
        const engine::GameObject& who = character(name).gameObject();
        const engine::GameObject* confetti = who.findChild("Confetti");
        ASSERT_NE(confetti, nullptr) << name;
        const auto* burst = confetti->getComponent<engine::ParticleBurst>();
        ASSERT_TRUE(burst && burst->isPlaying()) << name;
        // The characters stand 5.4 apart, at x -2.7 and 2.7. A piece within 2.5 of one is at least
        // 2.9 from the other, so one shared burst could not pass for both. Depth is left out of
        // the distance.
        for (const auto& piece : burst->particles())
            EXPECT_LT(glm::distance(glm::vec2(piece.position), glm::vec2(who.transform().position())), 2.5f) << name;
    }
}

TEST_F(CharacterLookTest, LiquidSplashesWhereItLandsInTheCupColouredLikeIt) {
    pour("CollectorBlue", "Type1", 6);  // in one frame: one splash, not six
    const engine::GameObject* spray = level.object("Levels/Level1/CollectorBlue").findChild("Splash");
    ASSERT_NE(spray, nullptr);
    const auto* burst = spray->getComponent<engine::ParticleBurst>();
    ASSERT_TRUE(burst && burst->isPlaying());
    const size_t first = burst->particles().size();
    EXPECT_GT(first, 0u);
    // Fewer droplets than the six drops poured, which rules out one or more for each drop.
    EXPECT_LT(first, 6u);
    const glm::vec3 landed = drops.front()->object.transform().position();
    for (const auto& piece : burst->particles()) {
        EXPECT_LT(glm::distance(glm::vec2(piece.position), glm::vec2(landed)), 0.5f);
        // Blue 1.0 and red 0.2 are the values pour gave the drop's material, so the droplets take
        // their colour from the drop itself.
        EXPECT_FLOAT_EQ(piece.color.b, 1.0f);
        EXPECT_FLOAT_EQ(piece.color.r, 0.2f);
    }
    level.world().seconds(0.1);
    pour("CollectorBlue", "Type1", 1);  // a later drop splashes again, the first droplets still flying
    // The same burst has to hold more than after the first splash: the later drop adds droplets
    // rather than starting the burst over.
    EXPECT_GT(burst->particles().size(), first);
}

}  // namespace
