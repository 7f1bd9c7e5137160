/*
 * Feeds damaged, oversized and misleading scene files to the scene loader and checks that each
 * ends in a SceneFileError with a short, specific message. Every row of kHostileFiles writes its
 * own files into a fresh temporary folder, and the parameterised test then loads bad.json from
 * there, so a new case needs only a row that writes a file of that name. The last test loads the
 * game's own scene, so that a limit set too low for real content is noticed too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/core/SceneFile.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::Recorder;

namespace {

// Files a hostile or damaged asset folder may hold. Each writes its files and names the one to
// load; the load must end in one message naming the file and what is wrong, never in a crash, a
// hang or a bare library message.
struct HostileFile {
    // Also becomes the test's name once other characters are turned into underscores, so two rows
    // must still differ after that.
    const char* name;
    // Called from the test body, so the texts of several megabytes are built only for the case
    // that is running.
    std::function<void(const testing_support::TempDir&)> write;
    // Any part of the message will do; rows leave out the file name where another part matters
    // more.
    const char* expected;
};

// The case's own words name it in the test list.
void PrintTo(const HostileFile& f, std::ostream* os) {
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

// nested(3, "[", "1", "]") gives [[[1]]]. It loops instead of calling itself, so a depth of 100000
// uses no stack here, and the exact length is reserved up front.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The text is pasted in as it stands, so a row can pass one object, several separated by commas,
// or something that does not parse.
void writeScene(const testing_support::TempDir& dir, const std::string& objects) {
    dir.write("bad.json", R"({"objects": [)" + objects + "]}");
}

// Several rows sit on either side of a check to show which one answers first. Lists nested 30 deep
// stay under the limit of 64 and reach the layer check, while 100000 do not. A position of 1e38
// still fits a float, whose largest value is about 3.4e38, and fails on the range; 1e39 does not
// fit and fails as not finite. 2147483648 is one more than a 32-bit signed number can hold.
const HostileFile kHostileFiles[] = {
    {"children fifty thousand deep",
     [](const auto& dir) { writeScene(dir, nested(50000, R"({"name": "A", "children": [)", R"({"name": "B"})", "]}")); },
     "bad.json: values nest more than 64 deep"},
    {"a layer of nested lists",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "layer": )" + nested(100000, "[", "1", "]") + "}"); },
     "bad.json: values nest more than 64 deep"},
    {"a layer of nested lists within the depth limit",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "layer": )" + nested(30, "[", "1", "]") + "}"); },
     "bad.json: object 'A': field 'layer': unknown layer a list"},
    {"parts that include each other eight times over",
     [](const auto& dir) {
         // Files p0 to p7 each include the next one eight times, and p8 has no children. Nine tiny
         // files would therefore grow to 8^8 = 16777216 copies of p8 alone, although no single
         // file is large or deeply nested, so only a count of the objects can stop it.
         for (int part = 0; part < 9; ++part) {
             std::string children;
             for (int i = 0; i < 8 && part < 8; ++i)
                 children += std::string(i ? "," : "") + R"({"include": "p)" + std::to_string(part + 1) + R"(.json"})";
             dir.write("p" + std::to_string(part) + ".json", R"({"name": "P", "children": [)" + children + "]}");
         }
         writeScene(dir, R"({"include": "p0.json"})");
     },
     "bad.json: more than 50000 objects once its includes are counted"},
    {"a name that is no string", [](const auto& dir) { writeScene(dir, R"({"name": 7})"); },
     "bad.json: object 'GameObject': field 'name': expected a string"},
    {"a child whose name is no string", [](const auto& dir) { writeScene(dir, R"({"name": "A", "children": [{"name": [1]}]})"); },
     "field 'name': expected a string"},
    {"a number beyond any type", [](const auto& dir) { writeScene(dir, R"({"name": "A", "position": [1e400, 0, 0]})"); },
     "bad.json: not valid JSON: number overflow"},
    {"an include that is a folder",
     [](const auto& dir) {
         std::filesystem::create_directories(dir.path() / "parts");
         writeScene(dir, R"({"include": "parts"})");
     },
     "parts: not a regular file"},
    {"an include that is a pipe",
     [](const auto& dir) {
         ::mkfifo((dir.path() / "pipe.json").c_str(), 0600);
         // Opening a pipe for reading normally waits until someone opens it for writing, and
         // nobody does here. The load would hang unless the kind of file were checked before
         // reading.
         writeScene(dir, R"({"include": "pipe.json"})");
     },
     "pipe.json: not a regular file"},
    {"a position beyond any screen", [](const auto& dir) { writeScene(dir, R"({"name": "A", "position": [0, 1e38, 0]})"); },
     "object 'A': field 'position': each number must lie between -10000 and 10000"},
    {"a position too large for a float", [](const auto& dir) { writeScene(dir, R"({"name": "A", "position": [0, 1e39, 0]})"); },
     "object 'A': field 'position': expected an array of 3 numbers that are finite, found 1e+39"},
    {"a negative scale", [](const auto& dir) { writeScene(dir, R"({"name": "A", "scale": [-1e30, 1, 1]})"); },
     "object 'A': field 'scale': each number must lie between"},
    {"a scale below zero", [](const auto& dir) { writeScene(dir, R"({"name": "A", "scale": [1, -2, 1]})"); },
     "object 'A': field 'scale': each number must be 0 or more"},
    {"a layer beyond 32 bits", [](const auto& dir) { writeScene(dir, R"({"name": "A", "layer": 4294967296})"); },
     "object 'A': field 'layer': unknown layer 4294967296"},
    {"a whole number far beyond its type",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "components": [{"type": "Recorder", "number": 1e300}]})"); },
     "field 'Recorder.number': expected a whole number from -2147483648 to 2147483647, found a number with a fraction"},
    {"a whole number just beyond its type",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "components": [{"type": "Recorder", "number": 2147483648}]})"); },
     "field 'Recorder.number': expected a whole number from -2147483648 to 2147483647"},
    {"a fraction beyond float",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "components": [{"type": "Recorder", "amount": 1e300}]})"); },
     "field 'Recorder.amount': expected a finite number"},
    {"a file larger than any level",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "tag": ")" + std::string(5u << 20, 'x') + R"("})"); },
     "bad.json: the file is"},
    {"a long bad value is cut short in the message",
     [](const auto& dir) { writeScene(dir, R"({"name": "A", "layer": ")" + std::string(1000, 'L') + R"("})"); },
     "unknown layer \"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL..."},
};

class HostileSceneFileTest : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileSceneFileTest, EndsInOneMessageNamingTheFile) {
    // Rows that use a Recorder expect complaints about its fields; without the registration they
    // would end at the unknown component instead.
    Recorder::registerType();
    testing_support::TempDir dir;
    GetParam().write(dir);
    testing_support::TestWorld world(dir.path());
    try {
        world.loadScene("bad.json");
        // Reached only when the load succeeded. An exception of another type is not caught below,
        // so it fails the test as well.
        FAIL() << "accepted " << GetParam().name;
    } catch (const engine::SceneFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().expected));
        // The JSON library puts this tag in its own messages, so finding it means that raw library
        // text was passed on.
        EXPECT_THAT(e.what(), Not(HasSubstr("json.exception")));
        // The row with 1000 letters as its layer would go over this limit if the value were
        // repeated in full.
        EXPECT_LT(std::string(e.what()).size(), 400u) << "the message echoes the bad input";
    }
}

INSTANTIATE_TEST_SUITE_P(HostileInput, HostileSceneFileTest, testing::ValuesIn(kHostileFiles),
                         [](const testing::TestParamInfo<HostileFile>& p) {
                             // Test names may hold only letters, digits and underscores: "a
                             // negative scale" becomes "a_negative_scale".
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// May share its suite name with the parameterised tests, since those are listed under the
// HostileInput/ prefix.
TEST(HostileSceneFileTest, TheShippedGameSceneStaysWithinTheLimits) {
    testing_support::TestWorld world;
    EXPECT_NO_THROW(world.loadScene("scenes/Game.json"));
}

}  // namespace
