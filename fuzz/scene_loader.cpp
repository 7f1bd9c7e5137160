// Feeds arbitrary bytes to the scene and level loader as a level file inside a copy of the game's
// assets folder, so includes of the shipped parts and templates resolve. Every input must end in
// objects or in one SceneFileError (or another of the engine's fatal errors, which name their
// file); anything else escaping, a crash, a hang or a leak is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "session/EngineSetup.h"
#include "session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "platform/settings/Settings.h"
#include "platform/store/MemoryStore.h"

namespace {

struct Fixture {
    std::filesystem::path assets;
    platform::MemoryStore store;
    platform::Settings settings;
    std::unique_ptr<engine::Engine> engine;

    Fixture() {
        assets = std::filesystem::temp_directory_path() / ("pinflow-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets);
        for (const char* folder : {"levels", "resources", "scenes"}) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(app::defaultAssetsDir() / folder, assets / folder, ec);
        }
        app::registerAllComponents();
        engine::Engine::Options options;
        options.assetsDir = assets;
        options.store = &store;
        options.settings = &settings;
        engine = std::make_unique<engine::Engine>(options);
        app::prepareEngine(*engine);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    const auto file = fixture.assets / "fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    try {
        auto objects = engine::SceneFileBuilder::loadAll(file, fixture.assets, fixture.engine->resources(),
                                                         fixture.engine->layers());
    } catch (const engine::FatalError&) {
        // A clear message naming the file: the loader did its job.
    }
    return 0;
}
