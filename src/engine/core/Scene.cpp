/*
 * Looks objects up by a path of names and moves ownership of root objects into and out of a scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Defined here because destroying roots_ needs the complete GameObject.
Scene::~Scene() = default;

GameObject* Scene::find(std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->destroyPending() || root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below this one moves on to the next instead of ending
        // the search.
        if (GameObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::addRoot(std::unique_ptr<GameObject> object) {
    object->setSceneRecursive(this);
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::removeRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
