#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

// A material file: {"shader": "lit" | "unlit" | "transparent", "color": [r, g, b, a],
// "texture": "<image under resources>"}.
std::shared_ptr<Material> loadMaterial(const std::filesystem::path& file, Resources& resources) {
    std::ifstream in(file);
    if (!in) throw ResourceError("cannot read the material '" + file.string() + "'");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError("the material '" + file.string() + "' is not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ResourceError("the material '" + file.string() + "' is not a JSON object");
    auto material = std::make_shared<Material>();
    struct Context final : LoadContext {
        explicit Context(Resources& r) : res(r) {}
        void resolveObject(const std::string&, std::function<void(GameObject&)>) override {
            throw FieldError("a material cannot name objects");
        }
        Resources& resources() override { return res; }
        Resources& res;
    } context(resources);
    const char* field = "";
    try {
        for (const auto& [key, value] : j.items()) {
            field = key.c_str();
            if (key == "shader") codec::Codec<std::string>::read(value, material->shader, context);
            else if (key == "color") codec::Codec<Color>::read(value, material->color, context);
            else if (key == "texture")
                codec::Codec<std::shared_ptr<Texture>>::read(value, material->texture, context);
            else throw FieldError("unknown field (a material has shader, color and texture)");
        }
    } catch (const FieldError& e) {
        throw ResourceError("the material '" + file.string() + "', field '" + field + "': " + e.what());
    }
    if (!isSurfaceShader(material->shader))
        throw ResourceError("the material '" + file.string() + "' names an unknown shader '" +
                            material->shader + "' (lit, unlit or transparent)");
    return material;
}

}  // namespace

void installRenderAssetLoaders(Resources& resources) {
    resources.setLoader<Material>([&resources](const std::filesystem::path& file) {
        std::filesystem::path withExtension = file;
        if (withExtension.extension() != ".json") withExtension += ".json";
        return loadMaterial(withExtension, resources);
    });
    resources.setLoader<Texture>([](const std::filesystem::path& file) {
        std::filesystem::path withExtension = file;
        if (!withExtension.has_extension()) withExtension += ".png";
        return loadTextureFile(withExtension);
    });
}

}  // namespace engine
