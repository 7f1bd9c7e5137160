/*
 * Feeds broken level files to the game and checks that each is refused with an error a level's
 * author can act on. A row of the table holds a level's JSON and part of the message it must
 * cause; the fixture writes the JSON to disk, start() loads it, and the text of the thrown
 * SceneFileError must contain both the file's name and that part. A level that loads without an
 * error fails its case. The row's name serves as the test's name, so it is turned into an
 * identifier first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "engine/core/SceneFile.h"
#include "game/LevelFixture.h"

using testing::HasSubstr;

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so copying a row is cheap and leaves nothing dangling.
struct BadLevel {
    const char* name;
    // The level's root object. Its own name "L" does not show up in the messages: the scene
    // includes the file as Level1, hence paths such as 'Levels/Level1/W'.
    const char* level;
    // A piece of the expected text, not the whole, so a row can pin down just what matters, such
    // as "drops/none.json".
    const char* message;
};

// The case's own words name it in the test list.
void PrintTo(const BadLevel& f, std::ostream* os) {
    // The cast is needed because isalnum is undefined for a negative char, which a non-ASCII byte
    // can be. "type out of range" prints as type_out_of_range.
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class LevelFileErrorTest : public testing::TestWithParam<BadLevel> {};

// The level is built outside the try block, since the constructor just writes files; the error is
// expected from start(). An exception of another type is not caught here, and the test framework
// reports it as a failure.
TEST_P(LevelFileErrorTest, NamesTheLevelFileAndTheObject) {
    testing_support::LevelFixture level(GetParam().level);
    try {
        level.start();
        // FAIL also returns from the test body, so a wrongly accepted level ends here.
        FAIL() << "accepted " << GetParam().name;
    } catch (const engine::SceneFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("levels/test.json"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// Several rows sit right at a limit: type 6 is one above the range, 5001 drops one above the
// maximum. The 2 x 2147483647 row multiplies to 4294967294, which would wrap to -2 in a signed
// 32-bit int, so the message shows the right number only if the product is formed in a wider type.
// With 1e300 the field itself is refused as it is read, before there is a count to compare.
INSTANTIATE_TEST_SUITE_P(
    BadLevels, LevelFileErrorTest,
    testing::Values(
        BadLevel{"lists of different lengths",
                 R"({"name": "L", "components": [{"type": "LevelInfo", "CollectingHandlersList": ["C"], "CollectingHandlersTagList": [1, 2]}],
                     "children": [{"name": "C", "components": [{"type": "CollectingHandler"}]}]})",
                 "object 'Levels/Level1': LevelInfo: CollectingHandlersList has 1 collectors but CollectingHandlersTagList 2 types"},
        BadLevel{"type out of range",
                 R"({"name": "L", "components": [{"type": "LevelInfo", "LiquidList": ["W"], "LiquidTagsList": [6]}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "waterParticle": "W", "isPipe": false}]}]})",
                 "LiquidTagsList item 0 is 6: liquid types run from 1 to 5"},
        BadLevel{"hint panel with no height",
                 R"({"name": "L", "components": [{"type": "LevelInfo", "hint": "TAP", "hintSize": [400, 0]}]})",
                 "hintSize: the hint's panel needs a width and a height above 0"},
        BadLevel{"missing template",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "rows": 5, "isPipe": false}]}]})",
                 "object 'Levels/Level1/W': WaterCreator: waterParticle: a liquid needs a drop template"},
        BadLevel{"template that is not there",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "waterParticle": "resources:drops/none"}]}]})",
                 "drops/none.json"},
        BadLevel{"more drops than a level can hold",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "waterParticle": "W", "rows": 5001, "isPipe": false}]}]})",
                 "object 'Levels/Level1/W': WaterCreator: rows is 5001 drops; a liquid holds at most 5000"},
        BadLevel{"rows times columns beyond 32 bits",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "waterParticle": "W", "rows": 2, "columns": 2147483647, "isPipe": false}]}]})",
                 "rows x columns is 4294967294 drops"},
        BadLevel{"rows far beyond a whole number",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "W", "components": [{"type": "WaterCreator", "waterParticle": "W", "rows": 1e300, "isPipe": false}]}]})",
                 "field 'WaterCreator.rows': expected a whole number from"},
        BadLevel{"unknown pin kind",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "P", "components": [{"type": "PinPuller", "_pinType": "pusher"}]}]})",
                 "object 'Levels/Level1/P': field 'PinPuller._pinType': expected one of puller, dragger, DragDirection"},
        BadLevel{"gate with nothing to open",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "G", "components": [{"type": "ParticleGate", "dropsToOpen": 3}]}]})",
                 "object 'Levels/Level1/G': ParticleGate: gateObj: a gate needs the object that opens"},
        BadLevel{"gate that needs no drop",
                 R"({"name": "L", "components": [{"type": "LevelInfo"}],
                     "children": [{"name": "Lid"}, {"name": "G", "components": [{"type": "ParticleGate", "gateObj": "Lid", "dropsToOpen": 0}]}]})",
                 "ParticleGate: dropsToOpen must be at least 1"}),
    [](const testing::TestParamInfo<BadLevel>& p) {
        // A copy is changed, so failure messages still show the row's own words. The framework
        // wants unique names made of letters, digits and underscores: two rows that differ just in
        // punctuation would clash.
        std::string n = p.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace
