/*
 * Reads a level's set-up into pieces and scores how alike two set-ups are. For the reading, a
 * level written as JSON is started in a fixture and its scene objects are turned into pieces by
 * kind and place. For the scoring, the pieces are laid by hand, so that each expected score can be
 * counted out. The last test uses both sources to check which mechanics are named and that stacked
 * batches are noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "checker/LevelLikeness.h"
#include "game/LevelFixture.h"

namespace {

using app::LevelPiece;
using app::LevelSetUp;
using Kind = LevelPiece::Kind;

// A vessel with a pulled floor and two batches stacked in it, a turning ramp under it, a dragged
// pin and a pipe, 2D lava and a lid that the lava opens; the frame and a cup, which every level
// has, must not count.
constexpr const char* kLevel = R"({"name": "Level1", "components": [{"type": "LevelInfo"}], "children": [
  {"name": "Left", "position": [-1.2, 3, 0], "scale": [0.2, 3, 1],
   "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Cube"}]},
  {"name": "Ramp", "position": [0, -1, 0], "rotation": [0, 0, 30], "scale": [3, 0.2, 1],
   "components": [{"type": "PinPullerType2"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                  {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Cube"}]},
  {"name": "Floor", "position": [0, 1.5, 0], "children": [
    {"name": "Body", "scale": [2.4, 0.2, 1], "components": [{"type": "PinPuller", "_pinType": "puller"},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"},
     {"type": "MeshRenderer", "mesh": "Cube"}]}]},
  {"name": "Slider", "position": [2, 0, 0], "children": [
    {"name": "From", "position": [0, 1, 0]}, {"name": "To", "position": [0, -1, 0]},
    {"name": "Body", "scale": [0.2, 2, 1], "components": [{"type": "PinPuller", "_pinType": "dragger",
      "dragOrig": "Slider/From", "dragEnd": "Slider/To"},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]}]},
  {"name": "Lower", "active": false, "position": [0, 2, 0], "components": [{"type": "WaterCreator",
     "waterParticle": "resources:drops/test", "rows": 1, "columns": 1, "isPipe": false}]},
  {"name": "Upper", "active": false, "position": [0.1, 3.5, 0], "components": [{"type": "WaterCreator",
     "waterParticle": "resources:drops/test", "rows": 1, "columns": 1, "isPipe": false}]},
  {"name": "Lava", "active": false, "position": [3, 4, 0], "components": [{"type": "ParticleGenerator", "particlesState": "LAVA"}]},
  {"name": "Gauge", "position": [3, 2, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true},
     {"type": "ParticleGate", "gateObj": "Lid", "openingState": "LAVA"}]},
  {"name": "Lid", "position": [-3, 2, 0], "scale": [2, 0.2, 1], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Cube"}]},
  {"name": "Frame", "children": [{"name": "Ground", "position": [0, -7.5, 0], "scale": [10, 1, 1],
    "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Cube"}]}]},
  {"name": "Cup", "position": [0, -5, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CollectingHandler"}],
   "children": [{"name": "CupFloor", "scale": [3, 0.2, 1],
     "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Cube"}]}]}
]})";

// The drop that both batches of the level name as resources:drops/test.
constexpr const char* kDrop = R"({"name": "Drop", "scale": [0.24, 0.24, 0.24], "components": [
    {"type": "Rigidbody", "mass": 0.05}, {"type": "SphereCollider", "radius": 0.5}, {"type": "LiquidDropHandler"}]})";

// The fixture is gone once this returns, so a set-up has to hold its own values and must not point
// into the scene.
LevelSetUp readFixture() {
    testing_support::LevelFixture level(kLevel);
    // Written before the start, so that the file is in place when the level that names it comes
    // up.
    level.dir.write("resources/drops/test.json", kDrop);
    level.start();
    return app::levelSetUp(level.object("Levels/Level1"));
}

int count(const LevelSetUp& s, Kind kind) {
    return static_cast<int>(std::count_if(s.pieces.begin(), s.pieces.end(), [&](const LevelPiece& p) { return p.kind == kind; }));
}

// The kinds add up to 1 + 1 + 1 + 1 + 2 + 1 + 1 = 8, which leaves no room for the ground or the
// cup's floor, although both carry the same box and mesh as the wall that counts.
TEST(LevelSetUpReading, FindsEachPieceByKindAndLeavesOutTheFrameAndTheCups) {
    const LevelSetUp s = readFixture();
    EXPECT_EQ(count(s, Kind::Wall), 1);
    EXPECT_EQ(count(s, Kind::TurningPin), 1);
    EXPECT_EQ(count(s, Kind::PulledPin), 1);
    EXPECT_EQ(count(s, Kind::DraggedPin), 1);
    EXPECT_EQ(count(s, Kind::Batch), 2);
    EXPECT_EQ(count(s, Kind::Lava2D), 1);
    // Has to be an ASSERT: without a gate, find_if below returns the end, which must not be
    // dereferenced.
    ASSERT_EQ(count(s, Kind::Gate2D), 1);
    EXPECT_EQ(s.pieces.size(), 8u);
    // A gate stands where its lid is, not where the 2D liquid is counted.
    const auto gate = std::find_if(s.pieces.begin(), s.pieces.end(), [](const LevelPiece& p) { return p.kind == Kind::Gate2D; });
    // The lid spans x from -4 to -2, so its middle is -3; the gauge would give 3.
    EXPECT_NEAR((gate->from.x + gate->to.x) / 2.0f, -3.0f, 1e-3f);
    EXPECT_NEAR(std::abs(gate->to.x - gate->from.x), 2.0f, 1e-3f);
    // The ramp's ends lie along its turn: 3 long at 30 degrees about (0, -1).
    const auto ramp = std::find_if(s.pieces.begin(), s.pieces.end(), [](const LevelPiece& p) { return p.kind == Kind::TurningPin; });
    // About 2.6 across and 3 * sin 30 = 1.5 up. Taking absolute values leaves open which end is
    // from and which is to.
    EXPECT_NEAR(std::abs(ramp->to.x - ramp->from.x), 3.0f * std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(std::abs(ramp->to.y - ramp->from.y), 1.5f, 1e-3f);
}

// Runs from (x0, y0) to (x1, y1); the vessels below pass the lower end first.
LevelPiece wall(float x0, float y0, float x1, float y1) { return {Kind::Wall, {x0, y0}, {x1, y1}}; }
// A piece without length: both ends are the same spot.
LevelPiece point(Kind kind, float x, float y) { return {kind, {x, y}, {x, y}}; }

// Two vessels on the left and right with a floor pin each and a batch in each.
LevelSetUp twoVessels(float shift = 0.0f) {
    // Each side adds four pieces in a fixed order: inner wall, outer wall, pin, batch. The left
    // side comes first, so pieces 0 to 3 are the left vessel, and the likeness test relies on
    // that. The shift moves both vessels the same way.
    LevelSetUp s;
    for (float side : {-1.0f, 1.0f}) {
        s.pieces.push_back(wall(side * 1.7f + shift, 1.7f, side * 1.7f + shift, 4.7f));
        s.pieces.push_back(wall(side * 4.1f + shift, 1.7f, side * 4.1f + shift, 4.7f));
        s.pieces.push_back({Kind::PulledPin, {side * 1.6f + shift, 1.6f}, {side * 4.2f + shift, 1.6f}});
        s.pieces.push_back(point(Kind::Batch, side * 2.9f + shift, 3.3f));
    }
    return s;
}

// The expected score is twice the number of matched pieces over the pieces of both set-ups. One
// vessel against two matches 4 pieces, which gives 8 / (8 + 4). A match needs the same kind as
// well as nearly the same place.
TEST(LevelLikeness, ScoresTheShareOfPiecesBothSetUpsShare) {
    struct Case {
        const char* what;
        LevelSetUp a, b;
        double expected;
    };
    LevelSetUp mirroredOnlyLeft = twoVessels(), leftOnly = twoVessels();
    leftOnly.pieces.resize(4);        // the left vessel alone
    // Dropping the first four leaves the right vessel, which is the left one mirrored about x = 0,
    // so it should match leftOnly in full.
    mirroredOnlyLeft.pieces.erase(mirroredOnlyLeft.pieces.begin(), mirroredOnlyLeft.pieces.begin() + 4);
    LevelSetUp otherPins = twoVessels();
    // Two of the eight pieces change kind without moving, so six still match: 12 / 16.
    for (LevelPiece& p : otherPins.pieces)
        if (p.kind == Kind::PulledPin) p.kind = Kind::DraggedPin;
    LevelSetUp tilted = twoVessels();
    // The wall's top moves from x = -1.7 to -0.7 while its foot stays, a lean of about 18 degrees.
    // That piece alone stops matching, which leaves seven: 14 / 16.
    tilted.pieces[0].to.x += 1.0f;    // the left vessel's inner wall leans over
    const Case cases[] = {
        {"the same set-up", twoVessels(), twoVessels(), 1.0},
        {"moved by less than two drop widths", twoVessels(), twoVessels(0.3f), 1.0},
        {"moved by a unit", twoVessels(), twoVessels(1.0f), 0.0},
        {"half of it", twoVessels(), leftOnly, 8.0 / 12.0},
        {"its right half, mirrored onto the left", leftOnly, mirroredOnlyLeft, 1.0},
        {"the same places with other pins", twoVessels(), otherPins, 12.0 / 16.0},
        {"one wall turned", twoVessels(), tilted, 14.0 / 16.0},
        {"nothing in one of them", twoVessels(), LevelSetUp{}, 0.0},
    };
    for (const Case& c : cases) {
        // Scored in both directions, since the result must not depend on which set-up comes first.
        EXPECT_NEAR(app::likeness(c.a, c.b), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(app::likeness(c.b, c.a), c.expected, 1e-9) << c.what << " (the other way round)";
    }
}

TEST(LevelMechanics, NamesWhatTheSetUpShowsAndSpotsAStack) {
    LevelSetUp s = twoVessels();
    // A lock is a flag of the set-up and not a piece, so it is set apart from the list.
    s.hasLock = true;
    s.pieces.push_back(point(Kind::Pipe, 0.0f, 6.0f));
    // Two pulled pins give "tap pin" once, and two batches in separate vessels do not give
    // "stacked".
    EXPECT_EQ(app::mechanics(s), (std::vector<std::string>{"tap pin", "lock", "pipe"}));
    // The fixture's two batches lie one over the other in one vessel.
    const LevelSetUp read = readFixture();
    // The batches lie at y = 2 and y = 3.5, nearly the same x, above one floor pin.
    EXPECT_TRUE(read.hasStack);
    // The names keep an order of their own: the ramp comes before the floor pin in the level, yet
    // "tap pin" stands first.
    EXPECT_EQ(app::mechanics(read), (std::vector<std::string>{"tap pin", "drag", "turning pin", "stacked", "lava", "2D gate"}));
}

}  // namespace
