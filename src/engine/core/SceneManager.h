#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Scene;
class SceneFileBuilder;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load; the load moves on once per frame.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The build list and the loading of scenes. A load replaces the active scene; objects marked
// to survive loads live on in the persistent scene.
class SceneManager {
public:
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Scene files by build index, relative to the assets folder; a scene's name is its file's stem.
    void setBuildList(std::vector<std::filesystem::path> files);
    size_t sceneCount() const { return buildList_.size(); }
    int buildIndexOf(std::string_view name) const;
    std::filesystem::path sceneFile(int buildIndex) const;

    // Builds every scene of the build list without running anything, so a broken file stops
    // the program before it has changed anything.
    void checkBuildList();

    // Loads a scene at once (used at start-up).
    void loadSceneNow(int buildIndex);
    // Loads a scene at the end of this frame, all in one go (reload by name).
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Loads the active scene again by its name (retry, next level, back to the menu).
    void reloadActiveScene();
    // Starts an asynchronous load that builds a share of the objects each frame.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Keeps a root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    int subscribeSceneLoaded(LoadedHandler handler);
    void unsubscribeSceneLoaded(int id);

    // Objects built per frame by an asynchronous load.
    void setObjectsPerFrame(size_t count) { objectsPerFrame_ = count; }

    // End of frame: moves pending loads on.
    void update();
    // Destroys every scene (engine shut-down).
    void unloadAll();

private:
    struct AsyncLoad;
    void activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots);
    std::unique_ptr<SceneFileBuilder> makeBuilder(int buildIndex) const;
    void requireIndex(int buildIndex) const;

    Engine& engine_;
    std::vector<std::filesystem::path> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pendingLoad_;
    std::unique_ptr<AsyncLoad> async_;
    std::map<int, LoadedHandler> handlers_;
    int nextHandlerId_ = 1;
    size_t objectsPerFrame_ = 200;
};

}  // namespace engine
