/*
 * Replaces the active scene with another one from the build list, either at once, at the end of
 * the frame or spread over several frames. Requests are recorded in pendingLoad_ or async_ and
 * carried out by update(). Each route ends in activate(), which destroys the old roots, installs
 * the new ones, wakes them and tells the subscribers. Roots moved out by dontDestroyOnLoad()
 * belong to a second, persistent scene that activate() leaves alone. Hooks and handlers may call
 * back in here during a load, so state is cleared or moved aside before they run.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"

namespace engine {

// The operation is shared with the caller, who polls it, so it stays valid even when this struct
// is dropped and the load abandoned.
struct SceneManager::AsyncLoad {
    int buildIndex;
    std::unique_ptr<SceneFileBuilder> builder;
    std::shared_ptr<AsyncOperation> operation;
    bool parsed = false;
};

// The persistent scene is live from the start and carries index -1, which no entry of the build
// list can have.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    persistent_->live_ = true;
}

// Defaulted here because AsyncLoad is complete at this point, while the header only
// forward-declares it.
SceneManager::~SceneManager() = default;

void SceneManager::setBuildList(std::vector<std::filesystem::path> files) { buildList_ = std::move(files); }

// Compares file stems, so "scenes/Menu.json" answers to "Menu". If two files share a stem the
// lower index wins; -1 means no match.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].stem() == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::requireIndex(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size())
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
}

std::filesystem::path SceneManager::sceneFile(int buildIndex) const {
    requireIndex(buildIndex);
    return engine_.assetsDir() / buildList_[static_cast<size_t>(buildIndex)];
}

std::unique_ptr<SceneFileBuilder> SceneManager::makeBuilder(int buildIndex) const {
    return std::make_unique<SceneFileBuilder>(sceneFile(buildIndex), engine_.assetsDir(), engine_.resources(),
                                              engine_.layers());
}

void SceneManager::checkBuildList() {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        auto builder = makeBuilder(static_cast<int>(i));
        builder->parse();
        builder->finish();
    }
}

// The new roots are complete before activate() touches the old scene, so a file that throws leaves
// the current scene in place.
void SceneManager::loadSceneNow(int buildIndex) {
    auto builder = makeBuilder(buildIndex);
    builder->parse();
    activate(buildIndex, builder->finish());
}

void SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) throw std::out_of_range("no scene named '" + std::string(name) + "' in the build list");
    loadScene(index);
}

// A later request in the same frame overwrites an earlier one. The index is checked now, so a bad
// one throws at the caller and not at the end of the frame.
void SceneManager::loadScene(int buildIndex) {
    requireIndex(buildIndex);
    pendingLoad_ = buildIndex;
}

void SceneManager::reloadActiveScene() {
    if (active_) loadScene(active_->name());
}

// Replaces an asynchronous load still in progress. A bad index throws before that load is touched.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    requireIndex(buildIndex);
    async_ = std::make_unique<AsyncLoad>();
    async_->buildIndex = buildIndex;
    async_->builder = makeBuilder(buildIndex);
    async_->operation = std::make_shared<AsyncOperation>();
    return async_->operation;
}

void SceneManager::update() {
    if (pendingLoad_) {
        const int index = *pendingLoad_;
        // Cleared before loading, so a loadScene() made by a waking object is kept for the next
        // update().
        pendingLoad_.reset();
        async_.reset();  // a load by name replaces an unfinished asynchronous one
        loadSceneNow(index);
        return;
    }
    if (!async_) return;
    AsyncLoad& load = *async_;
    // First frame: read and check the files; then build a share of the objects each frame.
    if (!load.parsed) {
        load.builder->parse();
        load.parsed = true;
    } else if (!load.builder->build(objectsPerFrame_)) {
        // still building
    } else {
        // Taken out of async_ first, so a hook that starts another asynchronous load during
        // activate() does not destroy the one being finished here.
        std::unique_ptr<AsyncLoad> finished = std::move(async_);
        auto operation = finished->operation;
        activate(finished->buildIndex, finished->builder->finish());
        operation->progress_ = 1.0f;
        operation->done_ = true;
        // `load` refers to the object that `finished` has just destroyed, so control must not
        // reach the progress lines below.
        return;
    }
    // Progress stops short of 1 until the scene is live, the way players expect a bar to fill.
    const size_t total = std::max<size_t>(load.builder->totalObjects(), 1);
    // With 50 of 200 objects built this gives 0.9 * 50 / 200 = 0.225. The minimum of 1 for the
    // total avoids dividing by zero in an empty scene.
    load.operation->progress_ = 0.9f * static_cast<float>(load.builder->builtObjects()) / static_cast<float>(total);
}

void SceneManager::activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots) {
    // The old scene goes first; its delayed calls and sequences go with its objects.
    if (active_) {
        // Moved out first, so activeScene() is null while the old objects are destroyed. Going
        // backwards keeps the remaining indices valid if a destroyed root leaves the list.
        std::unique_ptr<Scene> old = std::move(active_);
        for (size_t i = old->roots_.size(); i-- > 0;) engine_.destroyNow(*old->roots_[i]);
    }
    auto scene = std::make_unique<Scene>(buildList_[static_cast<size_t>(buildIndex)].stem().string(), buildIndex);
    for (auto& root : roots) scene->addRoot(std::move(root));
    scene->live_ = true;
    active_ = std::move(scene);
    Scene& live = *active_;
    // Roots may move to the persistent scene while they wake, so walk a copy of the list.
    std::vector<Ref<GameObject>> order;
    for (auto& root : live.roots_) order.emplace_back(root.get());
    for (auto& ref : order) {
        GameObject* root = ref.get();
        if (root && root->activeSelf() && !root->destroyPending()) root->activateHierarchy();
        // `live` no longer exists then, so the remaining roots and the handlers of this load are
        // skipped.
        if (active_.get() != &live) return;  // a hook replaced the scene
    }
    // Handlers may subscribe or unsubscribe while being told.
    auto handlers = handlers_;
    // Handlers run in the order they subscribed. One removed by an earlier handler is skipped, and
    // one added meanwhile first hears of the next load.
    for (auto& [id, handler] : handlers)
        if (handlers_.contains(id)) handler(live, LoadSceneMode::Single);
}

void SceneManager::dontDestroyOnLoad(GameObject& object) {
    if (object.parent()) throw std::logic_error("only a root object can be kept across loads");
    Scene* from = object.scene();
    // A root that is already persistent, or belongs to no scene, stays as it is.
    if (from == persistent_.get() || !from) return;
    std::unique_ptr<GameObject> owned = from->removeRoot(object);
    if (owned) persistent_->addRoot(std::move(owned));
}

int SceneManager::subscribeSceneLoaded(LoadedHandler handler) {
    const int id = nextHandlerId_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void SceneManager::unsubscribeSceneLoaded(int id) { handlers_.erase(id); }

void SceneManager::unloadAll() {
    async_.reset();
    pendingLoad_.reset();
    if (active_) {
        for (size_t i = active_->roots_.size(); i-- > 0;) engine_.destroyNow(*active_->roots_[i]);
        active_.reset();
    }
    // The persistent scene is emptied but not replaced, so persistentScene() stays valid.
    for (size_t i = persistent_->roots_.size(); i-- > 0;) engine_.destroyNow(*persistent_->roots_[i]);
}

}  // namespace engine
