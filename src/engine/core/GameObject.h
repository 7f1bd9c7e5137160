#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A named node of a scene: transform, tag, layer, active flag, children and components.
// Parents own their children; a scene owns its root objects.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Told to the object's watches (a 2D collider's filter follows its layer).
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Showing an object runs created/enabled on its components (and its shown children);
    // hiding it runs disabled and stops their sequences.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Room for `more` children beyond those it has, for code about to add many (a batch of drops).
    void reserveChildren(size_t more) { children_.reserve(children_.size() + more); }
    // Moves the object under a new parent (or to the root of its scene), keeping its world
    // position and rotation when asked.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    // Finds a descendant by a path of names separated by '/'.
    GameObject* findChild(std::string_view path) const;
    // Path of names from the scene root, for messages.
    std::string path() const;
    Scene* scene() const { return scene_; }

    template <class T>
    T& addComponent() {
        auto component = std::make_unique<T>();
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !typed->destroyPending())
                return typed;
        return nullptr;
    }
    // The component on this object or the nearest parent that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        for (const auto& child : children_) child->getComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Counts the components added to the object or removed from it: a component that keeps a
    // sibling it looked up knows by this when to look again.
    unsigned componentChanges() const { return componentChanges_; }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class SceneFileBuilder;

    // Adds a child that is not yet in a scene, or one in this object's scene.
    void adoptBuiltChild(std::unique_ptr<GameObject> child);
    void setSceneRecursive(Scene* scene);
    // Runs the lifecycle of a hierarchy that has just become active in a live scene.
    void activateHierarchy();
    void deactivateHierarchy();
    std::unique_ptr<GameObject> detach();
    void removeComponent(Component& component);

    // The transform first: the physics writes back thousands of them each step.
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    unsigned componentChanges_ = 0;
};

// Shows or hides the object a reference names; nothing happens when it names none (scene data
// may leave an optional object out).
inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

}  // namespace engine
