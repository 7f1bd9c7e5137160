/*
 * Keeps the object tree and turns changes of visibility, parent or components into lifecycle
 * hooks. Hooks depend on two conditions: the object's scene is live, and it and its ancestors are
 * all switched on. Showing, hiding and reparenting compare that state before and after the change,
 * then walk the subtree if it flipped. Ownership travels as a unique_ptr from detach to
 * adoptBuiltChild or the scene's roots, and neither step runs hooks, so the caller starts them
 * once the tree is in place. The engine must exist whenever hooks run.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
bool inLiveScene(const GameObject& o) { return o.scene() && o.scene()->isLive(); }
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Left to itself, C++ would destroy components_ before children_, since members go in reverse
// order of declaration; the explicit clears set the order.
GameObject::~GameObject() {
    // Children first, then components, so nothing points up into a freed parent.
    children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    // Outside a live scene only the flag is stored; the hooks wait until the tree is activated
    // there.
    if (!inLiveScene(*this) || destroyPending_) return;
    const bool now = activeInHierarchy();
    if (!was && now) activateHierarchy();
    else if (was && !now) deactivateHierarchy();
}

void GameObject::activateHierarchy() {
    Engine& engine = Engine::current();
    // Hooks may add components or hide this object again; stop as soon as it is hidden.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyPending_) continue;
        if (!c.created_) {
            // Set before the hook, so that a hook which hides and shows the object again does not
            // create the component twice.
            c.created_ = true;
            engine.registerComponent(c);
            engine.runHook(c, "created", &Component::onCreate);
            if (!activeInHierarchy()) return;
        }
        // Checked afresh because the created hook may have disabled the component, queued its
        // destruction or already brought it live.
        if (c.enabled_ && !c.live_ && !c.destroyPending_) {
            c.live_ = true;
            engine.runHook(c, "enabled", &Component::onEnable);
            if (!activeInHierarchy()) return;
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeSelf_ && !child.destroyPending_) child.activateHierarchy();
        if (!activeInHierarchy()) return;
    }
}

void GameObject::deactivateHierarchy() {
    Engine& engine = Engine::current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Done for disabled components too, since the sequences of a component that is not live
        // must also end here.
        engine.scheduler().stopAll(c);
        if (c.live_) {
            c.live_ = false;
            engine.runHook(c, "disabled", &Component::onDisable);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->deactivateHierarchy();
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->setSceneRecursive(scene);
}

void GameObject::adoptBuiltChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    child->transform_.parentChanged(nullptr, &transform_);
    child->setSceneRecursive(scene_);
    children_.push_back(std::move(child));
}

std::unique_ptr<GameObject> GameObject::detach() {
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            // Ownership is taken before the erase; erasing first would destroy this object while
            // its own method is running.
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (scene_) {
        owned = scene_->removeRoot(*this);
    }
    if (parent_) transform_.parentChanged(&parent_->transform_, nullptr);
    parent_ = nullptr;
    return owned;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so making an object its own parent throws too, before
    // anything has moved.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::logic_error("an object cannot become a child of its own child");
    // Read while the old parent is still attached, because detaching changes what the world pose
    // is derived from.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const bool was = inLiveScene(*this) && activeInHierarchy();
    Scene* scene = newParent ? newParent->scene_ : scene_;
    std::unique_ptr<GameObject> owned = detach();
    if (!owned) throw std::logic_error("object '" + name_ + "' has no owner to move it from");
    if (newParent) newParent->adoptBuiltChild(std::move(owned));
    else if (scene) scene->addRoot(std::move(owned));
    if (transform_.followersInTree() > 0) transform_.tellParentMoved();
    if (keepWorldPose) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
    }
    // Moving between two active parents leaves both values true, so no hooks run; moving from a
    // hidden parent to a shown one activates the subtree.
    const bool now = inLiveScene(*this) && activeInHierarchy();
    if (!was && now) activateHierarchy();
    else if (was && !now) deactivateHierarchy();
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.tellWatches(ObjectWatch::Change::layer);
}

// For "a/b" the head is "a" and the rest, "b", is looked up in that child. If the first "a" has no
// "b", the next sibling named "a" is tried.
GameObject* GameObject::findChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->destroyPending_ || child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before any hook runs, as hooks reach their object through it.
    c.owner_ = this;
    components_.push_back(std::move(component));
    ++componentChanges_;
    transform_.tellWatches(ObjectWatch::Change::components);
    if (inLiveScene(*this) && activeInHierarchy()) {
        Engine& engine = Engine::current();
        c.created_ = true;
        engine.registerComponent(c);
        engine.runHook(c, "created", &Component::onCreate);
        if (c.enabled_ && !c.live_ && activeInHierarchy()) {
            c.live_ = true;
            engine.runHook(c, "enabled", &Component::onEnable);
        }
    }
    return c;
}

// Frees the component without running hooks; the engine runs disabled and destroyed before calling
// this, and the reference dangles afterwards.
void GameObject::removeComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components_.end()) return;
    components_.erase(it);
    ++componentChanges_;
    transform_.tellWatches(ObjectWatch::Change::components);
}

}  // namespace engine
