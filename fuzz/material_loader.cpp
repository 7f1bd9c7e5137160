// Feeds arbitrary bytes to the material loader as a material file in a resources folder that
// holds a small picture, so a texture it names can resolve. Every input must end in a material or
// in one ResourceError that names the file; anything else escaping, a crash, a hang or a leak is
// a finding.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace {

struct Fixture {
    std::filesystem::path root;

    Fixture() {
        root = std::filesystem::temp_directory_path() /
               ("pinflow-fuzz-material-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "materials");
        std::filesystem::create_directories(root / "images");
        engine::writePng(engine::Texture(1, 1, {255, 255, 255, 255}), root / "images/Dot.png");
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    std::ofstream(fixture.root / "materials/fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A fresh folder of resources for every input: a loaded material is kept by path.
    engine::Resources resources(fixture.root);
    engine::installRenderAssetLoaders(resources);
    try {
        resources.load<engine::Material>("materials/fuzz");
    } catch (const engine::ResourceError&) {
        // A clear message naming the file: the loader did its job.
    }
    return 0;
}
