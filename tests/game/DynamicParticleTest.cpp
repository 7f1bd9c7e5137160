#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "checker/LevelRun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics2D.h"
#include "game/LevelFixture.h"
#include "game/level/CheckerAction.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/collect/StuckLevelWatch.h"
#include "game/liquid/DynamicParticle.h"
#include "game/liquid/ParticleGate.h"

namespace {

using ST = DynamicParticle::STATES;

// The 2D drop as the game ships it, less the drawing: one image object per state.
constexpr const char* kTemplate = R"({"name": "DynamicParticle", "tag": "DynamicParticle", "layer": "Water",
  "components": [{"type": "Rigidbody2D", "freezeRotation": true}, {"type": "CircleCollider2D", "radius": 0.15},
                 {"type": "DynamicParticle", "currentImage": "Water", "particleImages": ["Water", "Gas", "Lava"]}],
  "children": [{"name": "Water", "active": false}, {"name": "Gas", "active": false}, {"name": "Lava", "active": false}]})";

// A 2D box 8 wide: its floor's top at y = 0 and its ceiling's underside at y = 4.
std::string boxWith(const std::string& objects) {
    // The side walls are 1 wide and centred at x = -4.5 and 4.5, so their inner faces stand at -4
    // and 4. They reach from y = -1 to 5, past the floor's top and the ceiling's underside, which
    // leaves no gap in the corners. Extra objects follow the right wall as further children, and
    // the comma is added only when there are some, since a trailing one would break the JSON.
    return R"({"name": "Level", "components": [{"type": "LevelInfo"}], "children": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [8, 1]}]},
        {"name": "Ceiling", "position": [0, 4.5, 0], "components": [{"type": "BoxCollider2D", "size": [8, 1]}]},
        {"name": "Left", "position": [-4.5, 2, 0], "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
        {"name": "Right", "position": [4.5, 2, 0], "components": [{"type": "BoxCollider2D", "size": [1, 6]}]})" +
           (objects.empty() ? "" : "," + objects) + "]}";
}

// The position is that of the generator, and the drops hang below and to the right of it as its
// children. Name and state go into the JSON unescaped, so they must hold no quotes or backslashes.
std::string generator(const char* name, float x, float y, int rows, int columns, const char* state) {
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "ParticleGenerator", "rows": )" + std::to_string(rows) +
           R"(, "columns": )" + std::to_string(columns) + R"(, "particlesState": ")" + state + R"("}]})";
}

class DynamicParticleTest : public testing::Test {
protected:
    void play(const std::string& objects) {
        level.reset();  // one engine at a time
        level = std::make_unique<testing_support::LevelFixture>(boxWith(objects));
        level->dir.write("resources/LiquidPhysics/DynamicParticle.json", kTemplate);
        level->start();
        level->world().frames(1);  // the generators' first frame
    }
    engine::GameObject& object(const std::string& path) { return level->object("Levels/Level1/" + path); }
    engine::GameObject& levelRoot() { return level->object("Levels/Level1"); }
    std::vector<DynamicParticle*> dropsOf(const std::string& path) {
        std::vector<DynamicParticle*> drops;
        object(path).getComponentsInChildren(drops);
        return drops;
    }
    // A drop made from the template by hand, not by a generator.
    DynamicParticle& makeDrop(glm::vec2 at) {
        engine::Engine& engine = level->engine();
        engine::GameObject& drop =
            engine.instantiate(engine.resources().prefab("LiquidPhysics/DynamicParticle"), &level->object("Levels/Level1"));
        drop.transform().setPosition({at, 0.0f});
        return *drop.getComponent<DynamicParticle>();
    }
    void seconds(double s) { level->world().seconds(s); }

    std::unique_ptr<testing_support::LevelFixture> level;
};

TEST_F(DynamicParticleTest, AGeneratorLaysItsDropsOnTheGridAndTheyFallToTheFloor) {
    play(generator("Grid", -1, 2, 2, 3, "WATER"));
    engine::GameObject& grid = object("Grid");
    ASSERT_EQ(grid.childCount(), 6u);
    // Rows run down and columns right, 0.33 apart, in that order; one physics step has passed.
    for (size_t i = 0; i < 6; ++i) {
        // Local to the generator, so its own place at (-1, 2) drops out. Child 4, for example, is
        // column 4 % 3 = 1 of row 4 / 3 = 1 and belongs at (0.33, -0.33). The y tolerance is the
        // wider one because gravity has already moved the drops a little.
        const glm::vec3 p = grid.child(i).transform().localPosition();
        EXPECT_NEAR(p.x, static_cast<float>(i % 3) * 0.33f, 1e-4f) << i;
        EXPECT_NEAR(p.y, -static_cast<float>(i / 3) * 0.33f, 0.01f) << i;
    }
    seconds(2.0);
    for (size_t i = 0; i < 6; ++i) {
        // Both rows settle on the floor of the box, the lower row on it, the upper on that.
        const float y = grid.child(i).transform().position().y;
        // With a radius of 0.15 a drop on the floor has its centre near 0.15, and one standing
        // straight on top of it near 0.45.
        EXPECT_LT(y, 0.5f) << i;
        EXPECT_GT(y, 0.1f) << i;
    }
}

TEST_F(DynamicParticleTest, AGeneratorsStateSetsGravityLayerAndImageAndEveryDropLivesAThousandSeconds) {
    struct Case {
        const char* state;
        ST expected;
        float gravityScale;
        const char* layer;
        const char* image;
    };
    for (const Case& c : {Case{"WATER", ST::WATER, 1.0f, "Water", "Water"}, Case{"LAVA", ST::LAVA, 0.3f, "Water", "Lava"},
                          Case{"GAS", ST::GAS, 0.0f, "Gas", "Gas"}}) {
        SCOPED_TRACE(c.state);
        play(generator("Grid", 0, 1, 1, 2, c.state));
        const auto drops = dropsOf("Grid");
        ASSERT_EQ(drops.size(), 2u);
        for (DynamicParticle* drop : drops) {
            EXPECT_EQ(drop->currentState, c.expected);
            // This holds for gas too, so the halving that a later turn to gas brings does not show
            // in the life a generator gives its drops.
            EXPECT_EQ(drop->particleLifeTime, 1000.0f);
            EXPECT_EQ(drop->gameObject().getComponent<engine::Rigidbody2D>()->gravityScale(), c.gravityScale);
            // Lava shares the Water layer, and only gas gets a layer of its own.
            EXPECT_EQ(level->engine().layers().name(drop->gameObject().layer()), c.layer);
            for (const char* image : {"Water", "Gas", "Lava"})
                EXPECT_EQ(drop->gameObject().findChild(image)->activeSelf(), std::string(image) == c.image) << image;
            // The reference must follow the state as well as the active flags, since the template
            // starts it at Water.
            EXPECT_EQ(drop->currentImage.get(), drop->gameObject().findChild(c.image));
        }
    }
    // A generator of NONE makes water and at once sets it to NONE, which destroys it.
    play(generator("Grid", 0, 1, 2, 2, "NONE"));
    EXPECT_EQ(object("Grid").childCount(), 0u);
    // The four sides of the box have colliders but no Rigidbody2D, so nothing is left to count
    // once the drops are gone.
    EXPECT_EQ(engine::Physics2D::get().bodyCount(), 0u);
}

TEST_F(DynamicParticleTest, WaterTouchingLavaTurnsToSteamThatRisesThroughTheLiquidToTheCeiling) {
    // The water rows start at y = 0.8, 0.47 and 0.14, just over the floor, and the lava row starts
    // above them at 2.2, over the same columns, so it must fall into the water.
    play(generator("Water", -1, 0.8f, 3, 6, "WATER") + "," + generator("Lava", -1, 2.2f, 1, 6, "LAVA"));
    seconds(5.0);
    const auto water = dropsOf("Water");
    const auto lava = dropsOf("Lava");
    // 3 x 6 water drops and 1 x 6 lava drops: a drop changes its state in place, so neither count
    // moves.
    ASSERT_EQ(water.size(), 18u);
    ASSERT_EQ(lava.size(), 6u);
    // Both start outside the box's range of 0 to 4, so the first drop looked at replaces them.
    float lowestSteam = 10.0f, highestLava = -10.0f;
    for (const DynamicParticle* drop : lava) {
        EXPECT_EQ(drop->currentState, ST::LAVA);
        highestLava = std::max(highestLava, drop->transform().position().y);
    }
    for (const DynamicParticle* drop : water) {
        EXPECT_EQ(drop->currentState, ST::GAS);
        // The generator's 1000 becomes 500 exactly once per drop, however often lava touches it.
        // The field holds the whole lifetime and is not counted down, as five seconds have passed
        // by now.
        EXPECT_EQ(drop->particleLifeTime, 500.0f);  // halved on turning to gas
        lowestSteam = std::min(lowestSteam, drop->transform().position().y);
    }
    // The steam has gathered under the ceiling, the lava has sunk to the floor.
    EXPECT_GT(lowestSteam, highestLava + 1.0f);
    EXPECT_GT(lowestSteam, 2.5f);
}

TEST_F(DynamicParticleTest, ADropMadeByHandShrinksOverThreeSecondsAndOverHalfAsLongOnEachTurnToGas) {
    struct Case {
        const char* name;
        std::vector<ST> turns;  // states set right after the drop is made
        float lifetime;
    };
    // Life starts at 3 seconds and is halved on a change into gas, not on a change out of it: gas,
    // water, gas gives 3, 1.5, 1.5, 0.75. Setting gas on a drop that is already gas changes
    // nothing, so the last case stays at 1.5.
    for (const Case& c : {Case{"water", {}, 3.0f}, Case{"lava", {ST::LAVA}, 3.0f}, Case{"gas", {ST::GAS}, 1.5f},
                          Case{"gas twice", {ST::GAS, ST::WATER, ST::GAS}, 0.75f},
                          Case{"gas set again", {ST::GAS, ST::GAS}, 1.5f}}) {
        SCOPED_TRACE(c.name);
        play("");
        DynamicParticle& drop = makeDrop({0.0f, 2.0f});
        EXPECT_EQ(drop.currentState, ST::WATER);  // already water when its maker gets it
        for (ST s : c.turns) drop.SetState(s);
        EXPECT_FLOAT_EQ(drop.particleLifeTime, c.lifetime);
        // The drop dies during this case, which leaves the plain reference dangling. The Ref turns
        // false instead, so it is what the checks below use.
        const engine::Ref<engine::GameObject> object(&drop.gameObject());
        seconds(c.lifetime * 0.5);
        const glm::vec3 scale = object->transform().localScale();
        // The scale falls in a straight line from 1 to 0, hence one half at half the lifetime.
        // Only x and y follow it, and z is 0.
        EXPECT_NEAR(scale.x, 0.5f, 0.02f);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, 0.0f);
        // The extra 0.05 seconds is a few frames of slack for the destruction to take effect.
        seconds(c.lifetime * 0.5 + 0.05);
        EXPECT_FALSE(object) << "still there after its lifetime";
    }
}

TEST_F(DynamicParticleTest, ADropSetToNoneIsDestroyedWhateverItsState) {
    for (ST from : {ST::WATER, ST::GAS, ST::LAVA}) {
        play("");
        DynamicParticle& drop = makeDrop({0.0f, 1.0f});
        drop.SetState(from);
        const engine::Ref<engine::GameObject> object(&drop.gameObject());
        // The drop must outlive a frame in its state first. Its shortest life here is 1.5 seconds,
        // so its end after the next frame can only come from NONE.
        level->world().frames(1);
        ASSERT_TRUE(object);
        drop.SetState(ST::NONE);
        level->world().frames(1);
        EXPECT_FALSE(object) << static_cast<int>(from);
    }
}

// A gauge of the 2D box that opens a 3D lid far off to the side, with a ball resting on the lid
// and a floor 4 units below to catch it.
std::string gaugeAndLid(float gaugeY, float gaugeHeight, const char* state, int dropsToOpen) {
    return R"({"name": "Gauge", "position": [0, )" + std::to_string(gaugeY) +
           R"(, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [8, )" +
           std::to_string(gaugeHeight) + R"(]}, {"type": "ParticleGate", "gateObj": "Lid", "openingState": ")" + state +
           R"(", "dropsToOpen": )" + std::to_string(dropsToOpen) + R"(}]},
        {"name": "Lid", "position": [10, 0, 0], "scale": [2, 0.2, 1],
         "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Ball", "position": [10, 0.4, 0],
         "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.25}]},
        {"name": "Below", "position": [10, -4, 0], "scale": [4, 0.2, 1], "components": [{"type": "BoxCollider"}]})";
}

TEST_F(DynamicParticleTest, AGateOpensOnceEnoughDropsOfItsStateReachItsTriggerAndWhatRestedOnItFalls) {
    const std::string boil = generator("Water", -1, 0.8f, 3, 6, "WATER") + "," + generator("Lava", -1, 2.2f, 1, 6, "LAVA");
    struct Case {
        const char* name;
        std::string liquid;
        float gaugeY, gaugeHeight;
        const char* state;
        int dropsToOpen;
        bool opens;
    };
    const Case cases[] = {
        // 18 water drops boil into 18 steam drops that gather under the ceiling.
        {"steam under the ceiling", boil, 3.5f, 1.0f, "GAS", 12, true},
        {"more steam than the water makes", boil, 3.5f, 1.0f, "GAS", 19, false},
        {"water with no lava never boils", generator("Water", -1, 0.8f, 3, 6, "WATER"), 3.5f, 1.0f, "GAS", 1, false},
        // Lava sinks to the floor as the water under it boils away.
        {"lava reaching a plug on the floor", boil, 0.25f, 0.5f, "LAVA", 4, true},
        {"water on the floor is not lava", generator("Water", -1, 0.8f, 3, 6, "WATER"), 0.25f, 0.5f, "LAVA", 1, false},
        // Water let down from under the ceiling onto a gauge on the floor: no lava, so it stays water.
        {"water reaching a gauge on the floor", generator("Water", -1, 3.6f, 3, 6, "WATER"), 0.25f, 0.5f, "WATER", 12, true},
        {"steam under the ceiling is not water", boil, 3.5f, 1.0f, "WATER", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.liquid + "," + gaugeAndLid(c.gaugeY, c.gaugeHeight, c.state, c.dropsToOpen));
        auto& gate = *object("Gauge").getComponent<ParticleGate>();
        seconds(0.5);
        EXPECT_FALSE(gate.isOpen) << "the liquid has not reached the gauge yet";
        EXPECT_TRUE(object("Lid").activeSelf());
        const float resting = object("Ball").transform().position().y;
        EXPECT_GT(resting, 0.3f) << "the ball rests on the closed lid";
        seconds(6.0);
        EXPECT_EQ(gate.isOpen, c.opens) << gate.reachedDrops() << " drops reached the gauge";
        EXPECT_EQ(object("Lid").activeSelf(), !c.opens);
        if (c.opens) {
            EXPECT_GE(gate.reachedDrops(), c.dropsToOpen);
            EXPECT_LT(object("Ball").transform().position().y, resting - 2.0f) << "the ball fell once the lid went";
        } else {
            EXPECT_LT(gate.reachedDrops(), c.dropsToOpen);
            EXPECT_NEAR(object("Ball").transform().position().y, resting, 0.05f);
        }
        // At rest, a gate left closed no longer keeps the level from being called stuck.
        EXPECT_FALSE(StuckLevelWatch::GateMayOpen(levelRoot()));
    }
}

TEST_F(DynamicParticleTest, ADropThatLeavesAGaugeAndComesBackCountsOnce) {
    play(gaugeAndLid(3.5f, 1.0f, "GAS", 2));
    auto& gate = *object("Gauge").getComponent<ParticleGate>();
    DynamicParticle& steam = makeDrop({0.0f, 1.0f});
    steam.SetState(ST::GAS);
    steam.SetLifeTime(100.0f);
    seconds(0.2);
    EXPECT_TRUE(StuckLevelWatch::GateMayOpen(levelRoot())) << "rising steam may yet open the gate";
    for (int visit = 0; visit < 2; ++visit) {
        seconds(1.0);  // the lift carries it up into the gauge
        ASSERT_GT(steam.transform().position().y, 3.0f);
        EXPECT_EQ(gate.reachedDrops(), 1);
        steam.transform().setPosition({0.0f, 1.0f, 0.0f});
    }
    EXPECT_FALSE(gate.isOpen);
    // A second drop is the second one the gate needs.
    DynamicParticle& second = makeDrop({1.0f, 1.0f});
    second.SetState(ST::GAS);
    second.SetLifeTime(100.0f);
    seconds(1.2);
    EXPECT_TRUE(gate.isOpen);
    EXPECT_FALSE(object("Lid").activeSelf());
    EXPECT_FALSE(StuckLevelWatch::GateMayOpen(levelRoot())) << "an open gate waits for nothing";
}

// A shipped level played through the real game scene, one checker action after another.
struct ShippedLevelRun {
    // The run's engine reads the real game scene, whose components must be known first.
    bool registered = (app::registerAllComponents(), true);
    app::LevelRun run;
    explicit ShippedLevelRun(int level) : run(level, false) {}
    std::vector<DynamicParticle*> drops() const {
        std::vector<DynamicParticle*> found;
        run.game()->scr_Levelinfo->gameObject().getComponentsInChildren(found);
        return found;
    }
    void play(std::initializer_list<const char*> order) {
        for (const char* name : order) {
            run.settle(1.0);
            for (CheckerAction* action : run.actions())
                if (action->gameObject().name() == name) run.perform(*action);
        }
        run.settle(1.0, true);
    }
};

// Level 12: the red batch rests on a lid that the steam of the side chamber lifts; the shelf pin
// lets the lava down onto the water. Blue's floor slides out under red's vessel, so blue goes only
// once the steam has let red down: pulled earlier, it catches red and tips it towards blue's cup.
TEST(LevelWithSteamTest, TheRedBatchFallsOnlyOnceTheSteamOfTheBoiledWaterLiftsItsLid) {
    struct Case {
        std::initializer_list<const char*> order;
        bool wins;
    };
    const Case cases[] = {{{"TurnRamp", "DropShelf", "OpenBlue"}, true},
                          {{"TurnRamp", "OpenBlue", "DropShelf"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins ? "shelf before blue" : "blue before shelf");
        ShippedLevelRun level(12);
        level.run.settle(1.0);
        int water = 0, lava = 0;
        for (const DynamicParticle* drop : level.drops()) {
            water += drop->currentState == ST::WATER;
            lava += drop->currentState == ST::LAVA;
        }
        EXPECT_EQ(water, 12);
        EXPECT_EQ(lava, 8);
        level.play(c.order);
        int steam = 0;
        for (const DynamicParticle* drop : level.drops()) steam += drop->currentState == ST::GAS;
        EXPECT_GE(steam, 6) << "the lava met the water";
        std::vector<ParticleGate*> gates;
        level.run.game()->scr_Levelinfo->gameObject().getComponentsInChildren(gates);
        ASSERT_EQ(gates.size(), 1u);
        EXPECT_TRUE(gates[0]->isOpen) << "the steam lifts red's lid in either order";
        if (c.wins) {
            EXPECT_EQ(level.run.outcome(), app::Outcome::Win);
        } else {
            // Lost to red in blue's cup, not to red left lying on blue's floor.
            EXPECT_EQ(level.run.outcome(), app::Outcome::Loss);
            EXPECT_FALSE(level.run.lostStuck());
            EXPECT_GE(level.run.game()->LiquidWrongCollectedCount, 10);
        }
    }
    // Without the 2D liquid the winning moves leave red on its lid: the level is lost, not won.
    ShippedLevelRun without(12);
    std::vector<ParticleGenerator*> generators;
    without.run.game()->scr_Levelinfo->gameObject().getComponentsInChildren(generators);
    ASSERT_EQ(generators.size(), 2u);
    for (ParticleGenerator* generator : generators) generator->gameObject().setActive(false);
    without.run.settle(1.0);
    EXPECT_TRUE(without.drops().empty());
    without.play({"TurnRamp", "DropShelf", "OpenBlue"});
    EXPECT_NE(without.run.outcome(), app::Outcome::Win);
    std::vector<ParticleGate*> gates;
    without.run.game()->scr_Levelinfo->gameObject().getComponentsInChildren(gates);
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_FALSE(gates[0]->isOpen);
}

// Level 8: the tank's water falls onto the gauge on its floor, which opens red's lid; blue's floor
// locks the tank's shelf in, so opening blue first keeps red on its lid for good.
TEST(LevelWithWaterTest, TheWaterOpensTheRedLidOnlyWhenItIsLetDownBeforeBlue) {
    struct Case {
        std::initializer_list<const char*> order;
        bool wins;
    };
    const Case cases[] = {{{"DropWater", "OpenBlue"}, true}, {{"OpenBlue", "DropWater"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.order.begin());
        ShippedLevelRun level(8);
        level.run.settle(1.0);
        ASSERT_EQ(level.drops().size(), 12u);
        for (const DynamicParticle* drop : level.drops()) EXPECT_EQ(drop->currentState, ST::WATER);
        level.play(c.order);
        std::vector<ParticleGate*> gates;
        level.run.game()->scr_Levelinfo->gameObject().getComponentsInChildren(gates);
        ASSERT_EQ(gates.size(), 1u);
        EXPECT_EQ(gates[0]->isOpen, c.wins) << gates[0]->reachedDrops() << " drops reached the gauge";
        if (c.wins) {
            EXPECT_EQ(level.run.outcome(), app::Outcome::Win);
        } else {
            EXPECT_EQ(gates[0]->reachedDrops(), 0) << "the locked shelf holds the water in its tank";
            EXPECT_NE(level.run.outcome(), app::Outcome::Win);
        }
    }
}

}  // namespace
