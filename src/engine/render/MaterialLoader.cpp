/*
 * Reads material files into Material objects and registers the loaders for materials and textures.
 * A registered loader completes the file name and calls loadMaterial, which parses the JSON, lets
 * a codec read each known field and checks the shader last. Problems with a field are raised as
 * FieldError and turned into one ResourceError that names both file and field.
 */
#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Resources.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"

namespace engine {
namespace {

// The one table behind the name lookup, the public list and the error text, so a pattern added
// here reaches all three.
constexpr std::pair<std::string_view, SurfacePattern> kPatterns[] = {
    {"none", SurfacePattern::None},   {"dots", SurfacePattern::Dots},   {"stripes", SurfacePattern::Stripes},
    {"checks", SurfacePattern::Checks}, {"waves", SurfacePattern::Waves}, {"rings", SurfacePattern::Rings},
    {"crosses", SurfacePattern::Crosses}, {"zigzags", SurfacePattern::Zigzags}, {"bubbles", SurfacePattern::Bubbles}};

std::string patternList() {
    std::string list;
    for (const auto& [name, pattern] : kPatterns) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// A material file: {"shader": "lit" | "unlit" | "transparent" | "liquid" | "outline", "color": [r, g, b, a],
// "texture": "<image under resources>", "pattern": "dots" | "stripes" | ...}.
std::shared_ptr<Material> loadMaterial(const std::filesystem::path& file, Resources& resources) {
    // The same reader, limits and messages as the scene and level files: a material comes from
    // the same assets folder and can be as damaged as they can.
    nlohmann::json j;
    try {
        j = readJsonFile(file);
    } catch (const JsonFileError& e) {
        throw ResourceError("the material '" + file.string() + "': " + e.what());
    }
    if (!j.is_object()) throw ResourceError("the material '" + file.string() + "' is not a JSON object");
    auto material = std::make_shared<Material>();
    // What the codecs need while reading. It passes on the resources, through which a material can
    // reach its texture, and refuses references to scene objects, which a material file has none
    // of.
    struct Context final : LoadContext {
        explicit Context(Resources& r) : res(r) {}
        void resolveObject(const std::string&, std::function<void(GameObject&)>) override {
            throw FieldError("a material cannot name objects");
        }
        Resources& resources() override { return res; }
        Resources& res;
    } context(resources);
    // Kept outside the try block so that the handler can name the field being read.
    const char* field = "";
    try {
        for (const auto& [key, value] : j.items()) {
            // Points into a key owned by `j`, which outlives the handler that prints it.
            field = key.c_str();
            if (key == "shader") codec::Codec<std::string>::read(value, material->shader, context);
            else if (key == "color") codec::Codec<Color>::read(value, material->color, context);
            else if (key == "texture")
                codec::Codec<std::shared_ptr<Texture>>::read(value, material->texture, context);
            else if (key == "pattern") {
                // Read as text first and then looked up, so that an unknown name can be answered
                // with the list of valid ones.
                std::string name;
                codec::Codec<std::string>::read(value, name, context);
                const auto pattern = surfacePatternNamed(name);
                if (!pattern) throw FieldError("unknown pattern '" + name + "' (" + patternList() + ")");
                material->pattern = *pattern;
            } else throw FieldError("unknown field (a material has shader, color, texture and pattern)");
        }
    } catch (const FieldError& e) {
        throw ResourceError("the material '" + file.string() + "', field '" + field + "': " + e.what());
    }
    // Checked after the loop because the keys may come in any order. The blit shaders "copy" and
    // "fourTap" are refused here too, and a file without a shader passes with the default "lit".
    if (!isSurfaceShader(material->shader))
        throw ResourceError("the material '" + file.string() + "' names an unknown shader '" +
                            material->shader + "' (lit, unlit, transparent, liquid or outline)");
    return material;
}

}  // namespace

std::span<const std::pair<std::string_view, SurfacePattern>> surfacePatternNames() { return kPatterns; }

// The match is exact and case-sensitive: "dots" is found, "Dots" gives nullopt.
std::optional<SurfacePattern> surfacePatternNamed(std::string_view name) {
    for (const auto& [n, pattern] : kPatterns)
        if (n == name) return pattern;
    return std::nullopt;
}

void installRenderAssetLoaders(Resources& resources) {
    // The lambda keeps a reference to `resources`, so that object must outlive the loader stored
    // in it.
    resources.setLoader<Material>([&resources](const std::filesystem::path& file) {
        std::filesystem::path withExtension = file;
        // Appends rather than replaces: "red" becomes "red.json" and "red.v2" becomes
        // "red.v2.json".
        if (withExtension.extension() != ".json") withExtension += ".json";
        return loadMaterial(withExtension, resources);
    });
    resources.setLoader<Texture>([](const std::filesystem::path& file) {
        std::filesystem::path withExtension = file;
        // Any extension is kept, so "wood.jpg" stays as it is and only a bare "wood" becomes
        // "wood.png".
        if (!withExtension.has_extension()) withExtension += ".png";
        return loadTextureFile(withExtension);
    });
}

}  // namespace engine
