#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects. Objects kept across loads live in the engine's persistent
// scene, whose build index is -1.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // A live scene runs its objects' lifecycle; a scene still being built does not.
    bool isLive() const { return live_; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* find(std::string_view path) const;

    void addRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> removeRoot(GameObject& object);

private:
    friend class Engine;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
