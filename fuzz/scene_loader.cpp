// Feeds arbitrary bytes to the scene and level loader as a level file inside a copy of the game's
// assets folder, so includes of the shipped parts and templates resolve. An input may carry
// templates of its own after the level, each after a line "--- template ---": the first is
// "resources:fuzz/t1", the next "resources:fuzz/t2", and so on, so that templates naming each
// other (or themselves) are mutated too. Every input must end in objects or in one SceneFileError
// (or another of the engine's fatal errors, which name their file); anything else escaping, a
// crash, a hang or a leak is a finding.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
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
        for (const char* folder : {"levels", "scenes"}) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(app::defaultAssetsDir() / folder, assets / folder, ec);
        }
        // The shipped templates, beside a folder for the input's own.
        std::filesystem::create_directories(assets / "resources");
        for (const auto& entry : std::filesystem::directory_iterator(app::defaultAssetsDir() / "resources")) {
            std::error_code ec;
            std::filesystem::create_symlink(entry.path(), assets / "resources" / entry.path().filename(), ec);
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

namespace {

constexpr std::string_view kTemplateLine = "\n--- template ---\n";

std::vector<std::string> sections(std::string_view input) {
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        const size_t next = input.find(kTemplateLine, at);
        out.emplace_back(input.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return out;
        at = next + kTemplateLine.size();
    }
}

std::string numbered(const char* head, size_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%zu", head, n);
    return text;
}

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    static unsigned run = 0;
    // Templates are loaded once per engine and kept by name: each input's go in a folder of its
    // own, so an earlier input's templates are never taken for this one's.
    const std::string folder = numbered("fuzz", run++);
    std::error_code ec;
    if (run >= 2) std::filesystem::remove_all(fixture.assets / "resources" / numbered("fuzz", run - 2), ec);
    std::vector<std::string> parts = sections(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::string& part : parts) replaceAll(part, "resources:fuzz/", "resources:" + folder + "/");
    const auto file = fixture.assets / "fuzz.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << parts[0];
    if (parts.size() > 1) std::filesystem::create_directories(fixture.assets / "resources" / folder);
    for (size_t i = 1; i < parts.size(); ++i)
        std::ofstream(fixture.assets / "resources" / folder / (numbered("t", i) + ".json"),
                      std::ios::binary | std::ios::trunc)
            << parts[i];
    try {
        auto objects = engine::SceneFileBuilder::loadAll(file, fixture.assets, fixture.engine->resources(),
                                                         fixture.engine->layers());
    } catch (const engine::FatalError&) {
        // A clear message naming the file: the loader did its job.
    }
    return 0;
}
