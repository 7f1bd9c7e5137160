/*
 * Checks how one scene replaces another and what the loader says about a file it cannot use. The
 * fixture puts two scenes in the build list and loads the first at once; its tests then ask for a
 * scene by index or by name and advance frames until the change has happened. The remaining tests
 * do without the fixture and write their own files: one bad file for each error case, and a level
 * included twice to check how references are resolved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

using testing::HasSubstr;
using testing_support::Recorder;

namespace {

// Names run from O0 to O(count - 1), so finding O449 later shows that the last of 450 objects was
// built. The comma goes before every item but the first, as JSON allows none at the end.
std::string manyObjects(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    return R"({"objects": [)" + objects + "]}";
}

class SceneLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        Recorder::registerType();
        // The journal is shared between tests, and the reload test counts entries in it, so
        // leftovers would spoil the count.
        Recorder::journal().clear();
        dir.write("start.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder", "label": "keeper"}]},
                                              {"name": "Temp"}]})");
        dir.write("big.json", manyObjects(450));
        world = std::make_unique<testing_support::TestWorld>(dir.path());
        // A scene's place in this list is its build index: 0 for start.json and 1 for big.json.
        world->engine().scenes().setBuildList({"start.json", "big.json"});
        // The scene is in place when this returns, so tests can look up its objects without
        // running a frame.
        world->engine().scenes().loadSceneNow(0);
    }

    // Declared before world so that the folder is removed only after the world is gone.
    testing_support::TempDir dir;
    std::unique_ptr<testing_support::TestWorld> world;
};

TEST_F(SceneLoadingTest, AnAsynchronousLoadReportsRisingProgressOverFramesAndKeepsMarkedObjects) {
    auto& scenes = world->engine().scenes();
    // Has to come before the load; Temp is left unmarked and shows what happens to ordinary
    // objects.
    scenes.dontDestroyOnLoad(*world->engine().find("Keeper"));
    std::vector<int> loadedIndices;
    // Subscribed after the start scene was loaded, so only the load of index 1 is expected in the
    // list.
    scenes.subscribeSceneLoaded([&](engine::Scene& s, engine::LoadSceneMode) { loadedIndices.push_back(s.buildIndex()); });
    scenes.setObjectsPerFrame(100);
    auto load = scenes.loadSceneAsync(1);

    std::vector<float> progress;
    int frames = 0;
    // The limit of 50 frames turns a load that never finishes into a failed test instead of an
    // endless loop.
    while (!load->isDone() && frames < 50) {
        // Read before each frame, so the last value dates from before the frame that finished the
        // load. By then four building frames have made 400 of the 450 objects, hence a value above
        // 0.5 but still below 1.
        progress.push_back(load->progress());
        world->frames(1);
        ++frames;
    }
    ASSERT_TRUE(load->isDone());
    // One frame to read the file, five to build 450 objects at 100 a frame.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_GT(progress.back(), 0.5f);
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(loadedIndices, std::vector<int>{1});
    EXPECT_EQ(scenes.activeScene()->name(), "big");
    EXPECT_NE(world->engine().find("O449"), nullptr);
    EXPECT_EQ(world->engine().find("Temp"), nullptr);
    EXPECT_NE(world->engine().find("Keeper"), nullptr);
}

TEST_F(SceneLoadingTest, ReloadingTheActiveSceneByNameRebuildsItAtTheEndOfTheFrame) {
    world->frames(1);
    // A Ref and not a pointer, because it is asked again after the object is gone. The check that
    // it is false then proves that the Temp found afterwards is a new object and not the old one
    // kept.
    engine::Ref<engine::GameObject> before(world->engine().find("Temp"));
    world->engine().scenes().loadScene("start");
    EXPECT_TRUE(before);  // still there for the rest of this frame
    world->frames(1);
    EXPECT_FALSE(before);
    EXPECT_NE(world->engine().find("Temp"), nullptr);
    // Once for the load in SetUp and once for the reload. Keeper is not marked to survive here, so
    // it is built anew with the rest.
    EXPECT_EQ(std::count(Recorder::journal().begin(), Recorder::journal().end(), "keeper:created"), 2);
}

struct BadFile {
    // Must stay unique among the cases once its spaces have become underscores, because the test's
    // name is made from it.
    const char* name;
    const char* content;
    const char* expected;  // a part of the message after the file name
};

// The case's own words name it in the test list.
void PrintTo(const BadFile& f, std::ostream* os) {
    for (const char* c = f.name; *c; ++c) *os << (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
}

class SceneFileErrorTest : public testing::TestWithParam<BadFile> {};

TEST_P(SceneFileErrorTest, NamesTheFileTheObjectAndTheField) {
    // Most cases are about a Recorder's fields, and the loader can check those only if it knows
    // the type.
    Recorder::registerType();
    testing_support::TempDir dir;
    dir.write("level.json", R"({"name": "Level", "children": [{"name": "Pin", "components": [{"type": "Recorder"}]}]})");
    const auto file = dir.write("bad.json", GetParam().content);
    testing_support::TestWorld world(dir.path());
    try {
        world.loadScene("bad.json");
        // Reached when the bad file loaded without complaint. Only SceneFileError is caught, so an
        // error of another type also fails the case.
        FAIL() << "no error for " << GetParam().name;
    } catch (const engine::SceneFileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().expected));
    }
}

// The misspelled keys "lable" and "postion" are the input under test: they must be refused and not
// quietly skipped, and correcting them would let the files load. List items are counted from 0, so
// in [1, "x"] the message names item 1. An object inside another is named by its whole path, as in
// 'A/B'.
INSTANTIATE_TEST_SUITE_P(
    BadInput, SceneFileErrorTest,
    testing::Values(
        BadFile{"invalid json", R"({"objects": [ {"name": "A",, } ]})", "bad.json: not valid JSON: parse error at line 1"},
        BadFile{"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                "bad.json: object 'A/B': unknown component 'Nope'"},
        BadFile{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                "bad.json: object 'A': field 'Recorder.lable': unknown field"},
        BadFile{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": "7"}]}]})",
                "bad.json: object 'A': field 'Recorder.number': expected a whole number, found a string"},
        BadFile{"fraction for a whole number", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": 1.5}]}]})",
                "field 'Recorder.number': expected a whole number"},
        BadFile{"bad list item", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "list": [1, "x"]}]}]})",
                "field 'Recorder.list': item 1: expected a whole number"},
        BadFile{"unresolved reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "A/Missing"}]}]})",
                "bad.json: object 'A': field 'Recorder.other': no object at path 'A/Missing'"},
        BadFile{"reference without the component", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]}, {"name": "B"}]})",
                "field 'Recorder.peer': object 'B' has no component of the referenced type"},
        BadFile{"missing include", R"({"objects": [{"include": "levels/none.json"}]})", "none.json: cannot read the file"},
        BadFile{"include outside the assets", R"({"objects": [{"include": "../x.json"}]})", "must be a path inside the assets folder"},
        BadFile{"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "object 'A': field 'postion': unknown object key"},
        BadFile{"bad vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})", "field 'position': expected an array of 3 numbers"}),
    [](const testing::TestParamInfo<BadFile>& p) {
        std::string n = p.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(SceneFileTest, IncludedFilesResolveTheirReferencesFromTheirOwnTop) {
    Recorder::registerType();
    testing_support::TempDir dir;
    // Paths in this file start at its own top object: "Pins/Pin" is a child of Level, and "." is
    // Level itself. The file can therefore be included anywhere without knowing where it ends up.
    dir.write("levels/one.json", R"({"name": "Level", "components": [{"type": "Recorder", "other": "Pins/Pin", "peer": "."}],
                                     "children": [{"name": "Pins", "children": [{"name": "Pin"}]}]})");
    // Keys written beside "include" take the place of the file's own, so the two copies of Level
    // become Level1 and Level2, and the second is inactive.
    dir.write("scene.json", R"({"objects": [{"name": "Levels", "children": [
        {"include": "levels/one.json", "name": "Level1"},
        {"include": "levels/one.json", "name": "Level2", "active": false}]}]})");
    testing_support::TestWorld world(dir.path());
    world.loadScene("scene.json");
    // Both copies come from the same text, so each must refer to its own Pin and its own Recorder
    // and not to those of the other. The inactive Level2 is found and has its references resolved
    // just the same.
    for (const char* level : {"Levels/Level1", "Levels/Level2"}) {
        engine::GameObject* root = world.engine().find(level);
        ASSERT_NE(root, nullptr) << level;
        auto* r = root->getComponent<Recorder>();
        EXPECT_EQ(r->other.get(), root->findChild("Pins/Pin")) << level;
        EXPECT_EQ(r->peer.get(), r) << level;
    }
    EXPECT_FALSE(world.engine().find("Levels/Level2")->activeSelf());
}

}  // namespace
