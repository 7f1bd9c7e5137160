#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

// Base of shared assets loaded by path (materials, audio clips, textures, fonts).
class Asset {
public:
    virtual ~Asset() = default;
    std::string resourcePath;
};

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Assets and template objects loaded by path from assets/resources, each loaded once and shared.
class Resources {
public:
    template <class T>
    static constexpr bool isAsset = std::is_base_of_v<Asset, T>;

    using PrefabLoader = std::function<std::unique_ptr<GameObject>(const std::filesystem::path&)>;

    explicit Resources(std::filesystem::path root);
    ~Resources();

    const std::filesystem::path& root() const { return root_; }
    // The file a resource path names. Paths stay inside the resources folder.
    std::filesystem::path resolve(std::string_view path) const;

    template <class T>
        requires isAsset<T>
    void setLoader(std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        loaders_[std::type_index(typeid(T))] = [loader](const std::filesystem::path& file) {
            return std::shared_ptr<Asset>(loader(file));
        };
    }

    template <class T>
        requires isAsset<T>
    std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadAsset(typeid(T), path));
    }

    // A template object tree from "<path>.json"; it is never part of a scene: copy it with
    // Engine::instantiate.
    GameObject& prefab(std::string_view path);
    void setPrefabLoader(PrefabLoader loader) { prefabLoader_ = std::move(loader); }

private:
    std::shared_ptr<Asset> loadAsset(std::type_index type, std::string_view path);

    std::filesystem::path root_;
    std::map<std::type_index, std::function<std::shared_ptr<Asset>(const std::filesystem::path&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prefabs_;
    PrefabLoader prefabLoader_;
    // Templates whose loading has begun and not ended, outermost first.
    std::vector<std::string> loading_;
};

}  // namespace engine
