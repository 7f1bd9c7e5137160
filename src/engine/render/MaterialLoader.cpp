#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {

// A material file: {"shader": "lit" | "unlit" | "transparent", "color": [r, g, b, a]}.
std::shared_ptr<Material> loadMaterial(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ResourceError("cannot read the material '" + file.string() + "'");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError("the material '" + file.string() + "' is not valid JSON: " + e.what());
    }
    auto material = std::make_shared<Material>();
    struct NoContext final : LoadContext {
        void resolveObject(const std::string&, std::function<void(GameObject&)>) override {}
        Resources& resources() override { throw ResourceError("a material cannot name other resources"); }
    } context;
    try {
        if (j.contains("shader")) codec::Codec<std::string>::read(j["shader"], material->shader, context);
        if (j.contains("color")) codec::Codec<Color>::read(j["color"], material->color, context);
    } catch (const FieldError& e) {
        throw ResourceError("the material '" + file.string() + "': " + e.what());
    }
    if (material->shader != "lit" && material->shader != "unlit" && material->shader != "transparent")
        throw ResourceError("the material '" + file.string() + "' names an unknown shader '" + material->shader + "'");
    return material;
}

}  // namespace

void installRenderAssetLoaders(Resources& resources) {
    resources.setLoader<Material>([](const std::filesystem::path& file) {
        std::filesystem::path withExtension = file;
        if (withExtension.extension() != ".json") withExtension += ".json";
        return loadMaterial(withExtension);
    });
}

}  // namespace engine
