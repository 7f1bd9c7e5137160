#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "checker/EscapedDrops.h"
#include "checker/LevelChecker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/LevelFixture.h"

namespace {

// A glass vessel 2.2 wide inside on a floor at y = 0, a batch laid from its middle, and a pipe
// pouring onto the ground beside it. With `frame`, tall walls stand far out on both sides, as the
// shipped levels' frame does: a row laid above the vessel's walls then spreads out to them.
std::string vesselLevel(float wallHeight, int drops, bool frame) {
    const std::string h = std::to_string(wallHeight), mid = std::to_string(wallHeight / 2);
    std::string level = R"({"name": "Level", "components": [{"type": "LevelInfo", "LiquidList": ["Liquid"], "LiquidTagsList": [1]}],
      "children": [
        {"name": "Floor", "scale": [2.6, 0.2, 1], "components": [{"type": "BoxCollider", "friction": 0.05}]},
        {"name": "Left", "position": [-1.2, )" + mid + R"(, 0], "scale": [0.2, )" + h + R"(, 1], "components": [{"type": "BoxCollider"}]},
        {"name": "Right", "position": [1.2, )" + mid + R"(, 0], "scale": [0.2, )" + h + R"(, 1], "components": [{"type": "BoxCollider"}]},
        {"name": "Ground", "position": [0, -3, 0], "scale": [10, 0.2, 1], "components": [{"type": "BoxCollider"}]},
        {"name": "PipeDrops"},
        {"name": "Pipe", "position": [3, 1, 0], "rotation": [0, 0, -90], "components": [{"type": "WaterCreator",
            "waterParticle": "resources:drops/test", "waterContainer": "PipeDrops", "rows": 0, "columns": 1, "isPipe": true}]},
        {"name": "Liquid", "active": false, "position": [0, 0.5, 0], "components": [{"type": "WaterCreator",
            "waterParticle": "resources:drops/test", "rows": )" + std::to_string(drops) + R"(, "columns": 1, "isPipe": false}]})";
    if (frame)
        level += R"(,
        {"name": "FrameLeft", "position": [-4.5, 3, 0], "scale": [0.2, 12, 1], "components": [{"type": "BoxCollider"}]},
        {"name": "FrameRight", "position": [4.5, 3, 0], "scale": [0.2, 12, 1], "components": [{"type": "BoxCollider"}]})";
    return level + "]}";
}

// The shipped drop, less its looks.
constexpr const char* kDrop = R"({"name": "Drop", "scale": [0.24, 0.24, 0.24], "components": [
    {"type": "Rigidbody", "mass": 0.05, "drag": 0.1, "angularDrag": 0.5, "lockToPlane": true},
    {"type": "SphereCollider", "radius": 0.5, "friction": 0.05, "restitution": 0.0}, {"type": "LiquidDropHandler"}]})";

// The level set up and left alone for two seconds, as long as the checker waits before a move.
void setUp(testing_support::LevelFixture& level) {
    level.dir.write("resources/drops/test.json", kDrop);
    level.start();
    level.world().seconds(2.0);
}

struct VesselCase {
    const char* what;
    float wallHeight;
    int drops;
    bool frame;
    bool escapes;
};

// The case's own words name it in the test list.
void PrintTo(const VesselCase& f, std::ostream* os) {
    for (const char* c = f.what; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class DropsOutOfTheirVessel : public testing::TestWithParam<VesselCase> {};

// Judged as the checker does: once the batch has been laid and has settled, before any move.
TEST_P(DropsOutOfTheirVessel, AreCountedOnceTheLevelIsSetUp) {
    const VesselCase& c = GetParam();
    testing_support::LevelFixture level(vesselLevel(c.wallHeight, c.drops, c.frame));
    setUp(level);
    ASSERT_GT(level.object("Levels/Level1/PipeDrops").childCount(), 10u);  // the pipe's stream is on the ground
    const int escaped = app::escapedDrops(*level.engine().scenes().activeScene());
    if (c.escapes) EXPECT_GT(escaped, 0);
    else EXPECT_EQ(escaped, 0);
}

const VesselCase kVessels[] = {
    {"room for every drop", 2.0f, 40, true, false},
    {"a full vessel, its top row just under the walls' tops", 1.2f, 37, true, false},
    {"more drops than the vessel holds", 1.0f, 150, false, true},
    {"the last row laid over the walls out to the frame", 1.0f, 60, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, DropsOutOfTheirVessel, testing::ValuesIn(kVessels), [](const auto& test) {
    std::string name;
    for (const char* c = test.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A sound pile, one drop of which is then put on the ground by hand, and one taken away.
TEST(DropsOutOfTheirVessel, EachDropAwayFromItsBatchCountsOnceAndAMissingOneCountsToo) {
    testing_support::LevelFixture level(vesselLevel(2.0f, 40, true));
    setUp(level);
    const engine::Scene& scene = *level.engine().scenes().activeScene();
    ASSERT_EQ(app::escapedDrops(scene), 0);
    engine::GameObject& liquid = level.object("Levels/Level1/Liquid");
    ASSERT_EQ(liquid.childCount(), 40u);
    liquid.child(0).transform().setPosition({-2.5f, -2.7f, 0.0f});
    level.world().frames(1);
    EXPECT_EQ(app::escapedDrops(scene), 1);
    level.engine().destroy(liquid.child(1));
    level.world().frames(1);
    EXPECT_EQ(app::escapedDrops(scene), 2);
}

// The shipped game with level 1 made over: a vessel over the cup, 100 drops, one floor pin. With
// `sealedDrops`, that many more drops of the same colour sit in a closed box beside it, so the
// level is won short of 100 %.
std::string checkedLevel(float wallHeight, int sealedDrops = 0) {
    const std::string h = std::to_string(wallHeight), mid = std::to_string(0.3f + wallHeight / 2);
    const std::string sealed = sealedDrops == 0 ? "" : R"(
        {"include": "levels/parts/wall.json", "name": "BoxFloor", "position": [3.5, 2.0, 0], "scale": [1.4, 0.2, 1]},
        {"include": "levels/parts/wall.json", "name": "BoxLeft", "position": [2.9, 2.8, 0], "scale": [0.2, 1.8, 1]},
        {"include": "levels/parts/wall.json", "name": "BoxRight", "position": [4.1, 2.8, 0], "scale": [0.2, 1.8, 1]},
        {"include": "levels/parts/wall.json", "name": "BoxLid", "position": [3.5, 3.7, 0], "scale": [1.4, 0.2, 1]},
        {"name": "Sealed", "active": false, "position": [3.5, 2.6, 0], "components": [{"type": "WaterCreator",
            "waterParticle": "resources:drops/type1", "rows": )" + std::to_string(sealedDrops) + R"(, "columns": 1, "isPipe": false}]},)";
    const std::string liquids = sealedDrops == 0 ? R"("LiquidList": ["Liquid"], "LiquidTagsList": [1])"
                                                 : R"("LiquidList": ["Liquid", "Sealed"], "LiquidTagsList": [1, 1])";
    return R"({"name": "Level1",
      "components": [{"type": "LevelInfo", )" + liquids + R"(,
                      "CollectingHandlersList": ["Collector"], "CollectingHandlersTagList": [1]}],
      "children": [)" + sealed + R"(
        {"include": "levels/parts/wall.json", "name": "VesselLeft", "position": [-1.25, )" + mid + R"(, 0], "scale": [0.2, )" + h + R"(, 1]},
        {"include": "levels/parts/wall.json", "name": "VesselRight", "position": [1.25, )" + mid + R"(, 0], "scale": [0.2, )" + h + R"(, 1]},
        {"name": "Liquid", "active": false, "position": [0, 1.5, 0], "components": [{"type": "WaterCreator",
            "waterParticle": "resources:drops/type1", "rows": 100, "columns": 1, "isPipe": false}]},
        {"name": "Pin", "position": [0, 0.18, 0], "components": [{"type": "MainPinHandler", "MainObj": "Pin/Body", "targetPoint": "Pin/Target"}],
         "children": [
           {"name": "Body", "scale": [2.9, 0.22, 0.8], "components": [{"type": "PinPuller", "_pinType": "puller"},
               {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]},
           {"name": "Target", "position": [3.4, 0.0, 0]}]},
        {"include": "levels/parts/collector.json", "name": "Collector", "position": [0, -5.0, 0]},
        {"include": "levels/parts/frame.json", "name": "Frame"},
        {"name": "Checker", "children": [{"name": "PullPin", "components": [{"type": "CheckerAction", "kind": "tap", "target": "Pin/Body"}]}]}
      ]})";
}

// Points the game at another assets folder while it lives.
class AssetsFolder {
public:
    explicit AssetsFolder(const std::filesystem::path& dir) { setenv("PINFLOW_ASSETS", dir.c_str(), 1); }
    ~AssetsFolder() { unsetenv("PINFLOW_ASSETS"); }
};

struct CheckedCase {
    const char* what;
    float wallHeight;
    int exitStatus;
    const char* expected;
    int sealedDrops = 0;
};

int checkMadeOverLevel(const CheckedCase& c, std::string& report) {
    testing_support::TempDir assets;
    std::filesystem::copy(testing_support::shippedAssets(), assets.path(), std::filesystem::copy_options::recursive);
    assets.write("levels/level01.json", checkedLevel(c.wallHeight, c.sealedDrops));
    const AssetsFolder madeOver(assets.path());
    app::LevelCheckOptions options;
    options.levels = {1};
    options.jobs = 2;
    std::ostringstream out;
    const int status = app::runLevelCheck(options, out);
    report = out.str();
    return status;
}

TEST(CheckerOnDropsOutOfTheirVessel, FailsALevelWhoseBatchOverflowsWhileItIsSetUpAndPassesASoundOne) {
    for (const CheckedCase& c : {CheckedCase{"walls over the whole pile", 4.2f, 0, ", 0 out of their vessel"},
                                 CheckedCase{"walls half as tall as the pile", 1.4f, 1,
                                             "drops are out of their vessel before the first action"}}) {
        std::string report;
        EXPECT_EQ(checkMadeOverLevel(c, report), c.exitStatus) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << "\n" << report;
    }
}

// The stars are read as the complete page opens: every drop poured gives 100 % and three stars;
// five drops shut away for good leave the win at 95 % and two stars, which fails the level.
TEST(CheckerOnThreeStars, PassesALevelWhosePageGivesThreeAndFailsOneThatNeverCan) {
    for (const CheckedCase& c :
         {CheckedCase{"every drop can be poured", 4.2f, 0, "100% as the complete page opens (3 stars)"},
          CheckedCase{"five drops shut in a box", 4.2f, 1,
                      "three stars out of reach: no run of a winning order has 100% when the complete page opens "
                      "(best 95%)",
                      5}}) {
        std::string report;
        EXPECT_EQ(checkMadeOverLevel(c, report), c.exitStatus) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.what << "\n" << report;
    }
}

}  // namespace
