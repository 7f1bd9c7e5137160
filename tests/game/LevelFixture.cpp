/*
 * Puts a small but complete game on disk in a temporary directory and runs it through the engine's
 * normal scene loading, so tests see what a player's level would do. The constructor writes the
 * files and prepares the world, start() loads the scene and runs the first frame, and object()
 * then finds things in it by path. One level file stands in for five levels, which differ in their
 * root's name.
 */
#include "game/LevelFixture.h"

#include "engine/core/GameObject.h"
#include "game/level/GameManager.h"

namespace testing_support {

// Nothing is loaded yet. A test can therefore still set things up before start(), such as the
// random seed, and errors in the level come out of start() instead of here.
LevelFixture::LevelFixture(const std::string& levelJson, int selectedLevel) {
    for (int t = 1; t <= 5; ++t) {
        // File numbers run from 1 to 5 to match the material lists in the scene below; a missing
        // number would leave an entry there without its file.
        dir.write("resources/materials/character_type" + std::to_string(t) + ".json", R"({"color": [1, 1, 1]})");
        dir.write("resources/materials/base_type" + std::to_string(t) + ".json", R"({"color": [1, 1, 1], "pattern": "stripes"})");
    }
    // The scene includes this file five times, so the content is the same whichever level is
    // selected, and a test for level 2 just looks under Levels/Level2.
    dir.write("levels/test.json", levelJson);
    // Objects refer to each other by path, as in "HUD/Help/Two/Label", so renaming one means
    // changing the strings that name it. The lists of levels, rewards, colours and materials have
    // five entries apiece and should stay equally long. The levels start inactive and wait for the
    // game to show one.
    dir.write("scene.json", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 8}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "PlayAreaCamera": "Camera",
            "LevelsList": ["Levels/Level1", "Levels/Level2", "Levels/Level3", "Levels/Level4", "Levels/Level5"],
            "LvlRewards": [25, 30, 35, 40, 45],
            "TypeColors": [[0, 0, 1], [1, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 1]],
            "CharacterMaterials": ["materials/character_type1", "materials/character_type2", "materials/character_type3",
                                   "materials/character_type4", "materials/character_type5"],
            "BaseMaterials": ["materials/base_type1", "materials/base_type2", "materials/base_type3",
                              "materials/base_type4", "materials/base_type5"],
            "T_PercentageTxt": "HUD/Percent"}]},
        {"name": "Sounds", "components": [{"type": "AudioClipManager"}]},
        {"name": "Levels", "children": [
            {"include": "levels/test.json", "name": "Level1", "active": false},
            {"include": "levels/test.json", "name": "Level2", "active": false},
            {"include": "levels/test.json", "name": "Level3", "active": false},
            {"include": "levels/test.json", "name": "Level4", "active": false},
            {"include": "levels/test.json", "name": "Level5", "active": false}]},
        {"name": "HUD", "components": [{"type": "PlayAreaUIHandler", "T_LvlNo": "HUD/LevelNo", "G_HelpMain": "HUD/Help",
                                        "G_Help1": "HUD/Help/One", "G_Help2": "HUD/Help/Two",
                                        "T_HelpText": "HUD/Help/Two/Label"}],
         "children": [{"name": "LevelNo", "components": [{"type": "Text"}]},
                      {"name": "Percent", "components": [{"type": "Text"}]},
                      {"name": "Help", "children": [{"name": "One"},
                          {"name": "Two", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}]},
        {"name": "LevelComplete", "components": [{"type": "LevelCompleteHandler", "LCObj": "LevelComplete/Page",
                                                  "PlayerParticles": "LevelComplete/Particles"}],
         "children": [{"name": "Page"}, {"name": "Particles", "active": false}]},
        {"name": "LevelFail", "components": [{"type": "LevelFailHandler", "LFObj": "LevelFail/Page", "T_Reason": "LevelFail/Page/Reason"}],
         "children": [{"name": "Page", "children": [{"name": "Reason", "components": [{"type": "Text", "text": "a wrong colour spoiled the mix"}]}]}]},
        {"name": "Menu", "components": [{"type": "MenuPageHandler", "MenuObj": "Menu/Page"}], "children": [{"name": "Page"}]}
    ]})");
    // The world works on the directory written above. It is declared after dir in the class, so it
    // is destroyed first, while its files still exist.
    world_ = std::make_unique<TestWorld>(dir.path());
    // Stored before any scene is loaded, so the choice is in place when the game's first frame
    // sets up the level.
    world_->store().setInt("SelectedLevel", selectedLevel);
    world_->engine().scenes().setBuildList({"scene.json"});
}

void LevelFixture::start() {
    // Index 0 is the build list's single entry, scene.json.
    engine().scenes().loadSceneNow(0);
    world_->frames(1);  // the menu's first frame sets the level up
}

// Throws on an unknown path, so a mistyped name fails the test with that name instead of crashing
// on a null pointer. The reference belongs to the loaded scene: look it up again after another
// start().
engine::GameObject& LevelFixture::object(std::string_view path) {
    engine::GameObject* o = engine().find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
}

}  // namespace testing_support
