#pragma once

#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/System.h"

#include "platform/settings/Settings.h"

namespace platform {
class KeyValueStore;
}

namespace engine {

class Component;
class CopyContext;
class GameObject;

// One running game: clock, input, scenes, sequences, the systems, and the store the game's
// progress goes to. Game code reaches the running engine through Engine::current().
class Engine {
public:
    struct Options {
        std::filesystem::path assetsDir;
        platform::KeyValueStore* store = nullptr;
        // Deployment values; none when not given.
        const platform::Settings* settings = nullptr;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // One frame of `deltaSeconds` (the fixed step headless, the real time in a window). While
    // the application is covered (Application::covered) the game stands still and only what
    // covers it runs.
    void frame(float deltaSeconds);
    // Hears each frame's delta before the frame runs (a replay recorder); empty to stop. The
    // frames in which the game stands still under a cover are not the game's and go unheard.
    void setFrameObserver(std::function<void(float deltaSeconds)> observer) { frameObserver_ = std::move(observer); }
    // Game time not yet spent on fixed steps. A replay restores it so that its frames run the
    // same physics steps as the frames it recorded.
    float fixedBacklog() const { return fixedAccumulator_; }
    void setFixedBacklog(float seconds) { fixedAccumulator_ = seconds; }
    // Headless helpers: frames at the fixed step.
    void runFrames(int count);
    void runSeconds(double seconds);

    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    // Pause and resume of the whole application (focus lost, minimised) and who is told.
    Application& application() { return application_; }
    Layers& layers() { return layers_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    // The run's random source; seeded with Random::kDefaultSeed unless told otherwise.
    Random& random() { return random_; }
    platform::KeyValueStore& store() { return *store_; }
    const platform::Settings& settings() const { return settings_ ? *settings_ : noSettings_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // The live members of one component class in this engine (engine/render/LiveList.h).
    // Asked for by every renderer that goes live (a drop each), so a class finds its list by a
    // number of its own rather than through a map.
    template <class T>
    std::vector<T*>& liveList() {
        const size_t index = liveListIndex<T>();
        if (index >= liveLists_.size()) liveLists_.resize(index + 1);
        std::shared_ptr<void>& slot = liveLists_[index];
        if (!slot) slot = std::make_shared<std::vector<T*>>();
        return *static_cast<std::vector<T*>*>(slot.get());
    }

    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back({typeid(T), std::move(system)});
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (s.type == typeid(T)) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Copies an object tree with its components and fields. References inside the tree point
    // into the copy. The copy joins the parent's scene, or the active scene.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Makes a new empty object in the active scene.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destruction happens at the end of the frame (of the frame `delaySeconds` later).
    void destroy(GameObject& object);
    void destroy(GameObject& object, float delaySeconds);
    void destroy(Component& component);
    // Finds an object by path in the active scene, then in the persistent one.
    GameObject* find(std::string_view path) const;

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;

    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    GameObject& copyTree(const GameObject& original, GameObject* parent, const Pose* pose);
    static std::unique_ptr<GameObject> cloneTree(const GameObject& original, CopyContext& map,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    // copyTree's bookkeeping, kept from copy to copy so that making a drop allocates only the
    // drop; a copy made while another is under way (from a component's constructor) uses its own.
    struct CopyScratch;
    std::unique_ptr<CopyScratch> copyScratch_;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };

    // Lifecycle plumbing used by objects and components.
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void destroyNow(GameObject& object);
    void runHook(Component& component, const char* hook, void (Component::*fn)());
    void updateComponents();
    void stillFrame(float deltaSeconds);
    void endOfFrame();

    std::filesystem::path assetsDir_;
    platform::KeyValueStore* store_;
    const platform::Settings* settings_;
    platform::Settings noSettings_;
    Clock clock_;
    Input input_;
    Screen screen_;
    Application application_;
    Layers layers_;
    Scheduler scheduler_;
    Resources resources_;
    Random random_;
    std::vector<SystemEntry> systems_;
    std::vector<Component*> components_;
    // Slots of the components that may have a frame step, in slot order: a component leaves once
    // it shows it has none, so a level of thousands of drops walks only the few that do.
    std::vector<size_t> updaters_;
    // Slots of components not started yet, in slot order.
    std::vector<size_t> unstarted_;
    size_t vacantSlots_ = 0;  // slots of components gone since the last compaction
    std::vector<Ref<Object>> destroyQueue_;
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    float fixedAccumulator_ = 0.0f;
    std::function<void(float)> frameObserver_;
    Engine* previous_ = nullptr;
    // By the number each class with a live list is given when it first asks for one.
    static size_t nextLiveListIndex();
    template <class T>
    static size_t liveListIndex() {
        static const size_t index = nextLiveListIndex();
        return index;
    }
    std::vector<std::shared_ptr<void>> liveLists_;
    // Last so that scenes go first when the engine shuts down.
    SceneManager scenes_;
};

}  // namespace engine
