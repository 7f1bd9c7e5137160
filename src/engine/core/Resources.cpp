/*
 * Turns resource paths into assets and template objects, loading each one on its first request and
 * handing out the cached one afterwards. Both routes check the path through resolve() before a
 * loader sees it. A result enters its cache only after loading succeeds, so a failed request can
 * be tried again. Loaders must be set before the first request that needs them.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}
Resources::~Resources() = default;

std::filesystem::path Resources::resolve(std::string_view path) const {
    const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
    if (path.empty() || relative.is_absolute() || *relative.begin() == "..")
        throw ResourceError("resource path '" + std::string(path) +
                            "' must be relative to the resources folder");
    return root_ / relative;
}

std::shared_ptr<Asset> Resources::loadAsset(std::type_index type, std::string_view path) {
    // The path is keyed as written, not normalized: "a/../b" and "b" name one file but get
    // separate entries.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end())
        throw ResourceError("no loader for the kind of resource '" + std::string(path) + "'");
    std::shared_ptr<Asset> asset = loader->second(resolve(path));
    asset->resourcePath = std::string(path);
    assets_.emplace(std::move(key), asset);
    return asset;
}

GameObject& Resources::prefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return *it->second;
    if (!prefabLoader_) throw ResourceError("template objects cannot be loaded here");
    std::filesystem::path file = resolve(path);
    file += ".json";
    // A template is cached only once it has loaded, so one whose fields name itself, directly or
    // through others, would load without end: the chain being loaded tells.
    for (const std::string& loading : loading_) {
        if (loading != path) continue;
        std::string chain;
        bool inCycle = false;
        for (const std::string& name : loading_) {
            // The printed chain starts at the first mention of the path: with A, B and C loading
            // and C asking for B, it reads B -> C -> B.
            inCycle = inCycle || name == path;
            if (inCycle) chain += "resources:" + name + " -> ";
        }
        throw ResourceError("templates name each other in a cycle: " + chain + "resources:" + std::string(path));
    }
    loading_.emplace_back(path);
    std::unique_ptr<GameObject> object;
    try {
        object = prefabLoader_(file);
    } catch (...) {
        // Without this a later attempt at the same template would be reported as a cycle.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    GameObject& ref = *object;
    prefabs_.emplace(std::string(path), std::move(object));
    return ref;
}

}  // namespace engine
