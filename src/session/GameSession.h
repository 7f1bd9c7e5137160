#pragma once

#include <filesystem>
#include <memory>

#include "session/PlayOptions.h"
#include "engine/core/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/store/KeyValueStore.h"

namespace app {

// Everything one run of the game needs: settings, the progress store, the engine with every
// component known, and the build list. Construction checks every scene file before anything
// runs, so a broken file stops the program with the store untouched. With --scene, that file is
// the whole build list.
class GameSession {
public:
    explicit GameSession(const CommandLine& commandLine);
    ~GameSession();

    engine::Engine& engine() { return *engine_; }
    const platform::Settings& settings() const { return settings_; }
    // Where this run keeps the player's data (progress, settings, replays).
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Loads the start-up scene.
    void start();

private:
    void installNotificationScheduler(const CommandLine& cl, const std::filesystem::path& dataDir);

    std::filesystem::path dataDir_;
    platform::Settings settings_;
    std::unique_ptr<platform::KeyValueStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    bool clockShifted_ = false;
};

// Makes every component class known to scene files (safe to call more than once).
void registerAllComponents();
// The scenes by build index, relative to the assets folder.
std::vector<std::filesystem::path> buildList();
// The framework's sample flow: the start-up scene, then the sample screens from their menu.
std::vector<std::filesystem::path> sampleBuildList();
// The settings a settings file may hold, with what each is for.
const std::map<std::string, std::string>& knownSettings();
// The assets folder: the one given with --assets, else $PINFLOW_ASSETS, else the built-in one.
std::filesystem::path defaultAssetsDir();
// Makes `dir` the assets folder of all the program does from here on: the game, its level
// checker, replays and the sample server alike.
void chooseAssetsDir(const std::filesystem::path& dir);
// The number of levels the game scene holds.
int shippedLevelCount();

}  // namespace app
