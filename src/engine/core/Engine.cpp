#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Schema.h"
#include "platform/log/Log.h"

namespace engine {

struct Engine::CopyScratch {
    CopyContext map;
    std::vector<std::pair<const Component*, Component*>> pairs;
};

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Options options)
    : assetsDir_(std::move(options.assetsDir)),
      store_(options.store),
      settings_(options.settings),
      scheduler_(clock_),
      resources_(assetsDir_ / "resources"),
      scenes_(*this) {
    // Checked before g_current changes, so this failure leaves the engine that was current in
    // place.
    if (!store_) throw std::invalid_argument("the engine needs a key-value store");
    // Engines nest: the destructor puts the previous one back, which relies on them being
    // destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
    resources_.setPrefabLoader([this](const std::filesystem::path& file) {
        auto roots = SceneFileBuilder::loadAll(file, assetsDir_, resources_, layers_);
        if (roots.size() != 1) throw SceneFileError(file, "", "", "a template file holds exactly one object");
        return std::move(roots.front());
    });
}

Engine::~Engine() {
    // Must come while this engine is still current, because component destructors unregister
    // through Engine::current().
    scenes_.unloadAll();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

size_t Engine::nextLiveListIndex() {
    static size_t next = 0;
    return next++;
}

void Engine::frame(float deltaSeconds) {
    if (application_.covered()) {
        stillFrame(deltaSeconds);
        return;
    }
    if (frameObserver_) frameObserver_(deltaSeconds);
    clock_.beginFrame(deltaSeconds);
    input_.beginFrame();
    for (auto& s : systems_) s.system->beginFrame();
    scheduler_.runDue();
    updateComponents();

    const float step = clock_.fixedDeltaTime();
    fixedAccumulator_ += clock_.deltaTime();
    // A small tolerance so that a frame of exactly one step always runs one step.
    const int maximumSteps = clock_.maximumStepsPerFrame();
    for (int steps = 0; fixedAccumulator_ >= step * 0.999f && steps < maximumSteps; ++steps) {
        fixedAccumulator_ -= step;
        for (auto& s : systems_) s.system->fixedUpdate(step);
    }
    // Still a step behind after the most a frame may run: the game slows rather than catching up.
    if (fixedAccumulator_ >= step * 0.999f) fixedAccumulator_ = 0.0f;

    for (auto& s : systems_) s.system->lateUpdate(clock_.deltaTime());
    for (auto& s : systems_) s.system->render();
    endOfFrame();
}

void Engine::stillFrame(float deltaSeconds) {
    // The game under the cover stands still: no game time, no sequences or delayed calls, no
    // physics, no tweens, and only the components that draw the cover take their step. Input and
    // the UI still run, so the cover's own buttons work, and the frame is drawn.
    clock_.beginStillFrame(deltaSeconds);
    input_.beginFrame();
    for (auto& s : systems_) s.system->beginFrame();
    // By index: a step may make components, which join the list.
    const size_t count = updaters_.size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = components_[updaters_[k]];
        if (c && c->live_ && c->started_ && c->runsWhileCovered()) runHook(*c, "frame step", &Component::onUpdate);
    }
    for (auto& s : systems_) s.system->render();
    endOfFrame();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame(clock_.fixedDeltaTime());
}

void Engine::runSeconds(double seconds) {
    // Run time, not game time: seconds under a full-screen ad pass for the ad, not for the game.
    const double end = clock_.runTime() + seconds - 1e-9;
    while (clock_.runTime() < end) frame(clock_.fixedDeltaTime());
}

// An ordinary exception is logged and the frame goes on, so one failing component does not stop
// the others. The component must be attached to an object, since the message uses its path.
void Engine::runHook(Component& component, const char* hook, void (Component::*fn)()) {
    try {
        (component.*fn)();
    } catch (const FatalError&) {
        // Passed on rather than logged, so it leaves the frame.
        throw;
    } catch (const std::exception& e) {
        platform::log::error(std::string(hook) + " of " + component.typeName() + " on '" +
                             component.gameObject().path() + "' failed: " + e.what());
    }
}

void Engine::updateComponents() {
    // Components made while this runs get their first-frame step in the same pass. Only those not
    // started yet are looked at; a disabled one waits in the list until it is enabled.
    size_t kept = 0;
    // The size is read again on each turn, so components that an onStart adds are reached in this
    // pass. Waiting entries are moved to the front in place; kept never overtakes k.
    for (size_t k = 0; k < unstarted_.size(); ++k) {
        const size_t slot = unstarted_[k];
        Component* c = components_[slot];
        if (!c || c->started_) continue;
        if (!c->live_) {
            unstarted_[kept++] = slot;
            continue;
        }
        // Set before the hook, so an onStart that throws is not tried again next frame.
        c->started_ = true;
        runHook(*c, "first frame", &Component::onStart);
    }
    unstarted_.resize(kept);
    // Most components (bodies, colliders, renderers: thousands in a level of liquid) have no frame
    // step; they are dropped from the list after their first, so they cost nothing after it.
    // Components made meanwhile join at the end and wait for the next frame.
    const size_t count = updaters_.size();
    kept = 0;
    for (size_t k = 0; k < count; ++k) {
        const size_t slot = updaters_[k];
        Component* c = components_[slot];
        if (!c) continue;
        if (c->live_ && c->started_) {
            runHook(*c, "frame step", &Component::onUpdate);
            // The base onUpdate has just cleared the flag, so this entry is not kept.
            if (!c->hasFrameStep_) continue;
        }
        updaters_[kept++] = slot;
    }
    // Removes only the gap between the kept entries and the old end. With count 5, kept 3 and two
    // newcomers at 5 and 6, entries 3 and 4 go and the newcomers move into their places.
    updaters_.erase(updaters_.begin() + static_cast<std::ptrdiff_t>(kept),
                    updaters_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Engine::registerComponent(Component& component) {
    component.engineSlot_ = components_.size();
    components_.push_back(&component);
    if (component.hasFrameStep_) updaters_.push_back(component.engineSlot_);
    if (!component.started_) unstarted_.push_back(component.engineSlot_);
}

// Blanks the slot instead of erasing it, since erasing would shift the indices that
// updateComponents may be walking. The count tells endOfFrame that packing is due.
void Engine::unregisterComponent(Component& component) {
    if (component.engineSlot_ < components_.size() && components_[component.engineSlot_] == &component) {
        components_[component.engineSlot_] = nullptr;
        ++vacantSlots_;
    }
    component.engineSlot_ = SIZE_MAX;
}

// The object stays usable until endOfFrame; the flag makes repeated requests count once.
void Engine::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::destroy(GameObject& object, float delaySeconds) {
    // The object is not marked as pending yet, so an immediate destroy can still overtake this
    // one; endOfFrame then finds the reference empty and drops the entry.
    timedDestroys_.push_back({Ref<GameObject>(&object), clock_.time() + delaySeconds});
}

void Engine::destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.emplace_back(&component);
}

void Engine::destroyNow(GameObject& object) {
    Scene* scene = object.scene();
    // Deactivation comes first, to keep the order of disabled before destroyed.
    if (scene && scene->isLive() && object.activeInHierarchy()) object.deactivateHierarchy();
    // Destroyed hooks run for every component that was created, children first.
    std::vector<Component*> created;
    object.getComponentsInChildren(created, true);
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if ((*it)->created_) runHook(**it, "destroyed", &Component::onDestroy);
    std::unique_ptr<GameObject> owned = object.detach();
    // `owned` goes out of scope here and frees the tree.
}

void Engine::endOfFrame() {
    std::erase_if(timedDestroys_, [this](const TimedDestroy& d) {
        if (!d.object) return true;
        if (clock_.time() < d.due) return false;
        // This only adds to destroyQueue_, so timedDestroys_ does not change while it is being
        // filtered, and the loop below handles the object in the same frame.
        destroy(*d.object);
        return true;
    });
    // Destruction may queue more destruction (a destroyed hook destroying another object).
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        // Hooks run below may queue more; they fill the emptied member, not the batch being
        // walked, and the outer loop picks them up.
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            Object* o = ref.get();
            // Something earlier in the batch may have freed it already, as when a parent goes
            // before its child.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                destroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->live_) {
                    c->live_ = false;
                    runHook(*c, "disabled", &Component::onDisable);
                }
                if (c->created_) runHook(*c, "destroyed", &Component::onDestroy);
                c->gameObject().removeComponent(*c);
            }
        }
    }
    scenes_.update();
    // Drop the slots of components that have gone.
    if (vacantSlots_ == 0) return;
    vacantSlots_ = 0;
    // Packs the table in order: A, empty, C becomes A, C, and C's slot changes from 2 to 1. Both
    // index lists hold old numbers after that, so they are rebuilt from the components' own flags.
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[i]->engineSlot_ = out;
        components_[out++] = components_[i];
    }
    components_.resize(out);
    unstarted_.clear();
    updaters_.clear();
    for (size_t i = 0; i < out; ++i) {
        if (!components_[i]->started_) unstarted_.push_back(i);
        if (components_[i]->hasFrameStep_) updaters_.push_back(i);
    }
}

GameObject* Engine::find(std::string_view path) const {
    if (Scene* s = scenes_.activeScene())
        if (GameObject* o = s->find(path)) return o;
    // Reached only when the active scene has no match, so an object there hides one with the same
    // path in the persistent scene.
    return const_cast<SceneManager&>(scenes_).persistentScene().find(path);
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    if (parent) {
        parent->adoptBuiltChild(std::move(object));
        ref.setSceneRecursive(parent->scene());
    } else {
        Scene* scene = scenes_.activeScene();
        if (!scene) throw std::logic_error("no scene to create an object in");
        scene->addRoot(std::move(object));
    }
    return ref;
}

std::unique_ptr<GameObject> Engine::cloneTree(const GameObject& original, CopyContext& map,
                                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(original.name());
    map.add(original, *copy);
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    copy->setActive(original.activeSelf());
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    copy->components_.reserve(original.components().size());
    copy->children_.reserve(original.childCount());
    for (const auto& c : original.components()) {
        const ComponentType* type = c->componentType();
        if (!type) continue;  // only described components can be copied
        std::unique_ptr<Component> made = type->create();
        made->type_ = type;
        made->setEnabled(c->enabled());
        map.add(*c, *made);
        pairs.emplace_back(c.get(), made.get());
        copy->attach(std::move(made));
    }
    for (const auto& child : original.children()) copy->adoptBuiltChild(cloneTree(*child, map, pairs));
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    return copyTree(original, parent, nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
    const Pose pose{position, rotation};
    return copyTree(original, parent, &pose);
}

GameObject& Engine::copyTree(const GameObject& original, GameObject* parent, const Pose* pose) {
    std::unique_ptr<CopyScratch> scratch = copyScratch_ ? std::move(copyScratch_) : std::make_unique<CopyScratch>();
    scratch->map.clear();
    scratch->pairs.clear();
    std::unique_ptr<GameObject> copy = cloneTree(original, scratch->map, scratch->pairs);
    for (auto& [from, to] : scratch->pairs)
        for (const FieldInfo& field : from->componentType()->fields) field.copy(*from, *to, scratch->map);
    copyScratch_ = std::move(scratch);
    GameObject& ref = *copy;
    Scene* scene = parent ? parent->scene() : scenes_.activeScene();
    if (!scene) throw std::logic_error("no scene to copy an object into");
    if (parent) {
        parent->adoptBuiltChild(std::move(copy));
        ref.setSceneRecursive(scene);
    } else {
        scene->addRoot(std::move(copy));
    }
    // Placed before its components wake, as if it had been made there.
    if (pose) {
        ref.transform().setPosition(pose->position);
        ref.transform().setRotation(pose->rotation);
    }
    if (scene->isLive() && ref.activeInHierarchy()) ref.activateHierarchy();
    return ref;
}

}  // namespace engine
