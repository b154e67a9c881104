#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComponentGroups.h"
#include "EngineSystem.h"
#include "FrameTime.h"
#include "GameObject.h"
#include "Haptics.h"
#include "KeyValueStore.h"
#include "ManagerRegistry.h"
#include "Random.h"
#include "Scene.h"
#include "TaskScheduler.h"
#include "TypeSlot.h"

namespace nw {

class AssetDatabase;
class TypeRegistry;

enum class LoadSceneMode { Single, Additive };

/// Progress of a scene load or unload that completes at the end of a frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    std::function<void()> completed;
};

/// The engine: scenes, the frame loop, clocks, timed tasks and the platform services.
/// One engine is current at a time; static game members (scene-wide instances, events) reach it.
/// An engine becomes current when it is made and whenever it runs a frame, a load or a wake, and
/// stays current until another one does.
class Engine {
public:
    struct Options {
        std::filesystem::path assetDirectory;
        std::unique_ptr<KeyValueStore> store;  // a memory store when empty
        std::uint64_t randomSeed = 12345;
        /// The wall clock for dates written into the save; tests fix it.
        std::function<std::chrono::system_clock::time_point()> wallClock;
    };

    explicit Engine(Options options);
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The engine the game runs in; null when none exists.
    static Engine* Current();
    /// Makes this engine current: code that drives one of several engines from outside their frames
    /// (tests, tools) calls it first.
    void MakeCurrent();

    // Frame loop.
    /// Advances one frame of `realSeconds` real (unscaled) time.
    void Frame(float realSeconds);
    /// Runs frames of `frameSeconds` until `seconds` of unscaled time have passed.
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);
    FrameTime& Time() { return time_; }
    const FrameTime& Time() const { return time_; }
    TaskScheduler& Tasks() { return tasks_; }
    Random& GetRandom() { return random_; }
    /// A second stream, from the same seed, for draws that change only what is seen (a character's
    /// look): however many are drawn, the simulation's own stream and so its outcome stay the same.
    Random& LooksRandom() { return looksRandom_; }
    KeyValueStore& Store() { return *store_; }
    std::chrono::system_clock::time_point Now() const { return wallClock_(); }
    TypeRegistry& Types() { return *types_; }
    Haptics& GetHaptics() { return *haptics_; }
    void SetHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
    AssetDatabase& Assets() { return *assets_; }
    /// The scene-wide managers of this engine and the state their classes share.
    ManagerRegistry& Managers() { return managers_; }
    const std::filesystem::path& AssetDirectory() const { return assetDirectory_; }

    /// The engine's system of type T, created on first use; systems run in creation order.
    template <class T>
    T& System() {
        if (T* found = FindSystem<T>()) return *found;
        // A system's constructor may create the systems it needs first.
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        AddSystem(TypeSlot::Of<T>(), std::move(system), SystemHooksOf<T>());
        return ref;
    }
    /// The system of type T if it was created; null otherwise.
    template <class T>
    T* FindSystem() const {
        const std::size_t index = TypeSlot::Of<T>();
        return index < systemsByType_.size() ? static_cast<T*>(systemsByType_[index]) : nullptr;
    }

    /// The component whose hook (or task, or tween callback) is running; null between hooks. What a
    /// component starts from there, such as a tween, belongs to it.
    const Component* RunningComponent() const { return runningComponent_; }
    /// Marks `component` as running for its lifetime, for code that calls a component's hook itself.
    class [[nodiscard]] HookScope {
    public:
        HookScope(Engine& engine, const Component* component)
            : engine_(engine), outer_(engine.runningComponent_) {
            engine.runningComponent_ = component;
        }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
        ~HookScope() { engine_.runningComponent_ = outer_; }

    private:
        Engine& engine_;
        const Component* outer_;
    };

    // Application moments.
    void SetFocus(bool hasFocus);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Objects.
    /// Creates a live object in the active scene (or under `parent`, in its scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Creates an object that is not live yet: no hooks run until Awaken.
    GameObject& CreateDormant(Scene& scene, std::string name, Transform* parent);
    /// Makes freshly built objects live: on-creation steps by execution order, then enables.
    void Awaken(const std::vector<GameObject*>& objects);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    /// Active components of type T in every loaded scene.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (const Scene* scene : LoadedScenes()) {
            for (const auto& object : scene->objects_) {
                if (!object->live_ || !object->ActiveInHierarchy()) continue;
                for (const auto& component : object->Components()) {
                    if (component->IsDestroyed()) continue;
                    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
                }
            }
        }
        return found;
    }
    template <class T>
    T* FindObjectOfType() const {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    GameObject* Find(std::string_view path) const;

    // Scenes.
    std::vector<Scene*> LoadedScenes() const;
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    /// Creates an empty scene (tests build scenes in code).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// Names of the scenes in build order (index 0 is the main scene).
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
    /// Loads a scene file from the asset folder; false (and a log line naming the problem) if it cannot.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at the end of the current frame (at once when called between frames).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string name);

    /// Whether the component is in the engine's list for that hook now: started, enabled, and of a type
    /// that overrides the hook.
    bool IsInHookList(const Component& component, FrameHook hook) const {
        return component.hookSlot_[static_cast<int>(hook)] >= 0;
    }

    // Used by components.
    void OnComponentEnabled(Component& component);
    void OnComponentDisabled(Component& component);
    void QueueStart(Component& component);
    ComponentGroups& Groups() { return groups_; }
    /// How many times any object's tag was set; a look-up by tag may cache its answer until this moves.
    std::uint64_t TagWrites() const { return tagWrites_; }

private:
    friend class GameObject;

    void AddSystem(std::size_t index, std::unique_ptr<EngineSystem> system,
                   const std::array<bool, kSystemHookCount>& hooks);
    void FixedSteps();
    void RunStarts();
    void RunUpdates(FrameHook hook);
    void ProcessDestroyed();
    void ProcessSceneRequests();
    void MarkDestroyed(GameObject& object);
    void RemoveFromScene(GameObject& object);
    void UnloadNow(Scene& scene);
    void ForEachLiveComponent(const std::function<void(Component&)>& fn);
    std::string SceneName(int buildIndex) const;

    struct SceneRequest {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
    };

    FrameTime time_;
    ManagerRegistry managers_;
    ComponentGroups groups_;  // before anything that creates components
    const Component* runningComponent_ = nullptr;
    std::uint64_t tagWrites_ = 0;
    TaskScheduler tasks_;
    Random random_;
    Random looksRandom_;
    std::unique_ptr<KeyValueStore> store_;
    std::function<std::chrono::system_clock::time_point()> wallClock_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<Haptics> haptics_ = std::make_unique<Haptics>();
    std::unique_ptr<AssetDatabase> assets_;
    std::filesystem::path assetDirectory_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;                      // in creation order
    std::vector<EngineSystem*> systemsByType_;                                // by TypeSlot, null where none
    std::array<std::vector<EngineSystem*>, kSystemHookCount> systemsByHook_;  // those that use each
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::string> buildScenes_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> starting_;  // the batch RunStarts works through, kept for its capacity
    std::vector<std::shared_ptr<GameObject>> destroyQueue_;
    std::vector<std::shared_ptr<Component>> destroyedComponents_;
    std::vector<SceneRequest> sceneRequests_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace nw
