/*
 * Runs the game's frame loop and owns the lifecycle of scenes, objects and components. Frame
 * advances the clock, starts waiting components, runs fixed steps, updates and late updates with
 * system hooks and tasks between them, then frees what was destroyed and carries out scene
 * requests. Components go through Awake, OnEnable and Start before they join the update groups,
 * and flags on each one keep a hook from running twice. Destruction has two stages: marking takes
 * effect at once, while hooks and freeing wait for ProcessDestroyed. Live engines form a chain
 * whose head is the current one.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "AssetDatabase.h"
#include "Debug.h"
#include "MemoryKeyValueStore.h"
#include "SceneEvents.h"
#include "SceneLoader.h"
#include "TypeRegistry.h"

namespace nw {

namespace {
// The head of the live engines, most recently current first; the rest follow through previous_.
Engine* currentEngine = nullptr;
}  // namespace

Engine* Engine::Current() {
    return currentEngine;
}

// Unlinks this engine from wherever it stands in the chain, then puts it at the head: with A, B, C
// in the chain, making C current gives C, A, B. Walking the links themselves, not the engines,
// lets the head and the middle be handled alike.
void Engine::MakeCurrent() {
    if (currentEngine == this) return;
    for (Engine** link = &currentEngine; *link != nullptr; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            break;
        }
    }
    previous_ = currentEngine;
    currentEngine = this;
}

namespace detail {
ComponentGroups& GroupsOf(Engine& engine) {
    return engine.Groups();
}
}  // namespace detail

Engine::Engine() : Engine(Options{}) {}

// An absent store or clock is replaced by an in-memory store or the system clock. looksRandom_
// gets a seed that differs from random_'s for the same option. Constructing an engine also makes
// it current.
Engine::Engine(Options options)
    : tasks_(time_),
      random_(options.randomSeed),
      looksRandom_(options.randomSeed ^ 0x9E3779B97F4A7C15ull),
      store_(options.store ? std::move(options.store) : std::make_unique<MemoryKeyValueStore>()),
      wallClock_(options.wallClock ? std::move(options.wallClock)
                                   : [] { return std::chrono::system_clock::now(); }),
      types_(std::make_unique<TypeRegistry>(&groups_)),
      assets_(std::make_unique<AssetDatabase>(*types_, options.assetDirectory / "config")),
      assetDirectory_(std::move(options.assetDirectory)),
      previous_(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    MakeCurrent();  // the destroy steps below reach this engine's managers and events
    for (auto& scene : scenes_) {
        for (GameObject* root : scene->RootObjects()) Destroy(*root);
    }
    // Runs the last OnDisable and OnDestroy hooks while the scenes and systems still exist; only
    // then are those cleared.
    ProcessDestroyed();
    scenes_.clear();
    systems_.clear();
    for (Engine** link = &currentEngine; *link != nullptr; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            break;
        }
    }
}

void Engine::Frame(float realSeconds) {
    MakeCurrent();
    // NaN, infinite and negative durations count as zero, so the clocks never run backwards or
    // turn into NaN.
    if (!std::isfinite(realSeconds) || realSeconds < 0.0f) realSeconds = 0.0f;
    inFrame_ = true;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    const float scale = std::isfinite(time_.timeScale) && time_.timeScale > 0.0f ? time_.timeScale : 0.0f;
    // The cap applies before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give a deltaTime of 0.2, while unscaledTime still grows by 0.5.
    time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * scale;
    ++time_.frameCount;

    // Indexed: a system may create another while running, and the new one joins at once.
    const auto& beginFrame = systemsByHook_[static_cast<int>(SystemHook::BeginFrame)];
    for (std::size_t i = 0; i < beginFrame.size(); ++i) beginFrame[i]->BeginFrame();
    RunStarts();
    FixedSteps();
    // Must come after FixedSteps, which adds deltaTime to the old frameTime itself to find its
    // target. The next line puts time back on the frame clock, since a fixed step leaves it at
    // fixedTime.
    time_.frameTime += time_.deltaTime;
    time_.time = time_.frameTime;

    RunStarts();
    RunUpdates(FrameHook::Update);
    tasks_.ResumeFrame();
    const auto& afterUpdate = systemsByHook_[static_cast<int>(SystemHook::AfterUpdate)];
    for (std::size_t i = 0; i < afterUpdate.size(); ++i) afterUpdate[i]->AfterUpdate();
    RunUpdates(FrameHook::LateUpdate);
    tasks_.ResumeEndOfFrame();
    const auto& endFrame = systemsByHook_[static_cast<int>(SystemHook::EndFrame)];
    for (std::size_t i = 0; i < endFrame.size(); ++i) endFrame[i]->EndFrame();
    ProcessDestroyed();
    // Cleared before the requests run: with inFrame_ still set, LoadScene would only queue each
    // request again and the loop in ProcessSceneRequests would not end.
    inFrame_ = false;
    ProcessSceneRequests();
}

void Engine::RunFor(double seconds, float frameSeconds) {
    // Written as a negated comparison so that NaN falls back to the default too.
    if (!(frameSeconds > 0.0f)) frameSeconds = 1.0f / 60.0f;
    const double end = time_.unscaledTime + seconds;
    // The last frame is shortened to end on time: 1 second from time 0 in frames of 0.375 runs
    // 0.375, 0.375 and 0.25. The small margin keeps rounding from adding a sliver of a frame. Quit
    // stops the loop after the frame in progress.
    while (time_.unscaledTime + 1e-9 < end && !quitRequested_) {
        Frame(static_cast<float>(std::min<double>(frameSeconds, end - time_.unscaledTime)));
    }
}

// Runs as many whole steps as fit before the frame's new time and leaves the rest for later
// frames. With a step of 0.02, both clocks at 0 and a deltaTime of 0.05, steps run at 0.02 and
// 0.04, and 0.01 carries over.
void Engine::FixedSteps() {
    const double target = time_.frameTime + time_.deltaTime;
    const double step = time_.fixedDeltaTime > 0.0f ? time_.fixedDeltaTime : 0.02;
    int steps = 0;
    time_.inFixedStep = true;
    while (time_.fixedTime + step <= target + 1e-9) {
        // fixedTime jumps over the whole steps still due and keeps the fraction. With a step of
        // 0.02, a limit of 5 and a target of 0.25, it stands at 0.10 after five steps; seven more
        // would fit, so it moves to 0.24.
        if (steps == time_.maximumFixedStepsPerFrame) {
            // Drop the steps we are behind rather than spiral.
            time_.fixedTime += std::floor((target + 1e-9 - time_.fixedTime) / step) * step;
            break;
        }
        time_.fixedTime += step;
        // Code running inside a step reads the step's own time through time_.time.
        time_.time = time_.fixedTime;
        RunUpdates(FrameHook::FixedUpdate);
        const auto stepSeconds = static_cast<float>(step);
        const auto& afterFixed = systemsByHook_[static_cast<int>(SystemHook::AfterFixedUpdate)];
        for (std::size_t i = 0; i < afterFixed.size(); ++i) afterFixed[i]->AfterFixedUpdate(stepSeconds);
        // Components enabled during this step get their Start before the next one.
        RunStarts();
        ++steps;
    }
    time_.inFixedStep = false;
}

// systems_ owns the system; the other two tables hold plain pointers to it. systemsByType_ is
// indexed directly, with null for indices not yet filled, and each hook list runs in the order
// systems were added.
void Engine::AddSystem(std::size_t index, std::unique_ptr<EngineSystem> system,
                       const std::array<bool, kSystemHookCount>& hooks) {
    if (index >= systemsByType_.size()) systemsByType_.resize(index + 1, nullptr);
    systemsByType_[index] = system.get();
    for (int hook = 0; hook < kSystemHookCount; ++hook) {
        if (hooks[static_cast<std::size_t>(hook)])
            systemsByHook_[static_cast<std::size_t>(hook)].push_back(system.get());
    }
    systems_.push_back(std::move(system));
}

void Engine::RunStarts() {
    // Only enabled components wait here: one disabled before its turn leaves, and comes back when it is
    // enabled again.
    while (!startQueue_.empty()) {
        starting_.clear();
        // Start may enable further components, which append to startQueue_. Working on a
        // swapped-out batch keeps this iteration valid, and the outer loop picks up the newcomers
        // in the same call.
        std::swap(starting_, startQueue_);
        for (Component* c : starting_) {
            // Cleared even for components skipped below; otherwise QueueStart would refuse them
            // when they are enabled again.
            c->startQueued_ = false;
            if (c->destroyed_ || !c->enabledCalled_ || c->started_) continue;
            c->started_ = true;
            {
                HookScope scope(*this, c);
                c->Start();
            }
            // Joining only after Start means no update reaches a component that has not started.
            // The flags are tested again because Start may have disabled or destroyed it.
            if (!c->destroyed_ && c->enabledCalled_) groups_.Join(*c);
        }
    }
    // The swap leaves the last batch here. ProcessDestroyed purges only startQueue_, so these
    // pointers must not linger.
    starting_.clear();
}

void Engine::RunUpdates(FrameHook hook) {
    const Component* outer = runningComponent_;
    groups_.Run(hook, runningComponent_);
    runningComponent_ = outer;
}

// Setting enabledCalled_ before the hook makes a nested call return at once. A component that has
// already started rejoins its groups here; a new one waits for RunStarts.
void Engine::OnComponentEnabled(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    if (c.started_) groups_.Join(c);
    {
        HookScope scope(*this, &c);
        c.OnEnable();
    }
    // QueueStart checks the flags again, since OnEnable may have disabled or destroyed the
    // component.
    QueueStart(c);
}

// Does nothing without an earlier OnEnable, which keeps the two hooks paired. A pending entry in
// the start queue stays there and RunStarts skips it, so enabling again before then does not queue
// it twice.
void Engine::OnComponentDisabled(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    groups_.Leave(c);
    HookScope scope(*this, &c);
    c.OnDisable();
}

void Engine::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_ || c.destroyed_ || !c.enabledCalled_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Engine::SetFocus(bool hasFocus) {
    MakeCurrent();
    ForEachLiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::Quit() {
    MakeCurrent();
    quitRequested_ = true;
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
    // The callback may add or destroy components, so it runs over a snapshot instead of the live
    // lists. The shared pointers keep each target's memory valid, and destroyed_ is tested again
    // just before each call.
    std::vector<std::shared_ptr<Component>> targets;
    for (Scene* scene : LoadedScenes()) {
        for (const auto& object : scene->objects_) {
            if (!object->live_ || !object->ActiveInHierarchy()) continue;
            for (const auto& c : object->components_) {
                if (c->awoken_ && !c->destroyed_) targets.push_back(c);
            }
        }
    }
    for (const auto& c : targets) {
        if (c->destroyed_) continue;
        HookScope scope(*this, c.get());
        fn(*c);
    }
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // Scenes are held by pointer, so the returned reference stays valid as scenes_ grows.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& scene = *scenes_.back();
    if (activeScene_ == nullptr) activeScene_ = &scene;
    return scene;
}

Scene& Engine::ActiveScene() {
    if (activeScene_ == nullptr) activeScene_ = &CreateScene("Untitled");
    return *activeScene_;
}

void Engine::SetActiveScene(Scene& scene) {
    activeScene_ = &scene;
}

// Returns a fresh list, so callers can mark scenes as unloading while they walk it.
std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene->loaded_ && !scene->unloading_) loaded.push_back(scene.get());
    }
    return loaded;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
    for (Scene* scene : LoadedScenes()) {
        if (scene->Name() == name) return scene;
    }
    return nullptr;
}

GameObject* Engine::Find(std::string_view path) const {
    for (Scene* scene : LoadedScenes()) {
        if (GameObject* found = scene->Find(path)) return found;
    }
    return nullptr;
}

GameObject& Engine::CreateDormant(Scene& scene, std::string name, Transform* parent) {
    // A parent's scene wins over the one passed in, so a child is listed in the same scene as its
    // parent. The object stays out of ForEachLiveComponent until live_ is set.
    Scene& home = parent != nullptr ? parent->GetGameObject().GetScene() : scene;
    auto object = std::make_shared<GameObject>(*this, home, std::move(name));
    GameObject& ref = *object;
    home.objects_.push_back(std::move(object));
    if (parent != nullptr) ref.transform_.SetParent(parent, false);
    return ref;
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    GameObject& object = CreateDormant(ActiveScene(), std::move(name), parent);
    object.live_ = true;
    return object;
}

// Works in two passes, so the Awake calls for this batch are done before its first OnEnable. Every
// object is marked live before either pass.
void Engine::Awaken(const std::vector<GameObject*>& objects) {
    MakeCurrent();
    std::vector<Component*> components;
    for (GameObject* object : objects) object->live_ = true;
    for (GameObject* object : objects) {
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& c : object->components_) components.push_back(c.get());
    }
    // Lower execution order goes first and ties keep their list order: orders 0, -10, 0 run as
    // second, first, third.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
    // Hold the components: an on-creation step may destroy others.
    std::vector<std::shared_ptr<Component>> held;
    held.reserve(components.size());
    for (Component* c : components) held.push_back(c->shared_from_this());
    for (Component* c : components) {
        // Checked at each turn, because an earlier Awake may have destroyed this component,
        // awakened it or deactivated its object.
        if (c->destroyed_ || c->awoken_ || !c->gameObject_->ActiveInHierarchy()) continue;
        c->awoken_ = true;
        managers_.Register(*c);
        HookScope scope(*this, c);
        c->Awake();
    }
    for (Component* c : components) {
        if (c->destroyed_ || !c->awoken_ || !c->gameObject_->ActiveInHierarchy()) continue;
        if (c->enabled_) OnComponentEnabled(*c);
    }
}

// Takes the whole subtree out of managers, update groups and tasks at once, though its hooks and
// memory wait for ProcessDestroyed. A child already marked is skipped, having been through this
// before.
void Engine::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (const auto& c : object.components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        managers_.Unregister(*c);
        groups_.Leave(*c);
        tasks_.StopAllOf(*c);
    }
    for (Transform* child : object.transform_.Children()) {
        if (!child->GetGameObject().destroyed_) MarkDestroyed(child->GetGameObject());
    }
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    // The shared pointer keeps the root alive until ProcessDestroyed has run the hooks.
    destroyQueue_.push_back(object.shared_from_this());
}

void Engine::Destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    managers_.Unregister(c);
    groups_.Leave(c);
    tasks_.StopAllOf(c);
    destroyedComponents_.push_back(c.shared_from_this());
}

// Repeats until both queues are empty, because OnDisable and OnDestroy may destroy more. Single
// components go before whole objects in each round.
void Engine::ProcessDestroyed() {
    while (!destroyQueue_.empty() || !destroyedComponents_.empty()) {
        // Everything queued is already marked; forget it before its memory goes.
        std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
        std::vector<std::shared_ptr<Component>> components;
        std::swap(components, destroyedComponents_);
        for (const auto& c : components) {
            HookScope scope(*this, c.get());
            // OnDisable runs only if OnEnable did, and OnDestroy only if Awake did, so a component
            // destroyed before awakening gets neither.
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            if (c->gameObject_ != nullptr) std::erase(c->gameObject_->components_, c);
        }

        std::vector<std::shared_ptr<GameObject>> objects;
        std::swap(objects, destroyQueue_);
        std::vector<GameObject*> subtree;
        for (const auto& root : objects) {
            subtree.clear();
            std::vector<GameObject*> stack{root.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                subtree.push_back(o);
                for (Transform* child : o->transform_.Children()) stack.push_back(&child->GetGameObject());
            }
            for (GameObject* o : subtree) {
                for (const auto& c : o->components_) {
                    HookScope scope(*this, c.get());
                    if (c->enabledCalled_) {
                        c->enabledCalled_ = false;
                        c->OnDisable();
                    }
                    if (c->awoken_) {
                        // Cleared before the hook, as enabledCalled_ is above, so that a second
                        // visit to this component does not repeat it.
                        c->awoken_ = false;
                        c->OnDestroy();
                    }
                }
            }
            // Only the root has to be cut from its parent, which may live on; links inside the
            // subtree disappear with it.
            if (Transform* parent = root->transform_.Parent(); parent != nullptr) {
                std::erase(parent->children_, &root->transform_);
                root->transform_.parent_ = nullptr;
            }
        }
        std::unordered_set<Scene*> touched;
        for (const auto& root : objects) touched.insert(root->scene_);
        for (Scene* scene : touched) {
            std::erase_if(scene->objects_,
                          [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
        }
    }
    // Scenes that finished unloading go away once their objects have.
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) {
        if (!s->unloading_ || !s->objects_.empty()) return false;
        if (activeScene_ == s.get()) activeScene_ = nullptr;
        return true;
    });
    // The persistent scene is never chosen here. If no other scene is loaded, the pointer stays
    // null and ActiveScene makes one on demand.
    if (activeScene_ == nullptr) {
        for (Scene* scene : LoadedScenes()) {
            if (scene != persistentScene_) {
                activeScene_ = scene;
                break;
            }
        }
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when called on a child, because a parent and its children must
    // share a scene.
    GameObject& root = object.transform_.Root().GetGameObject();
    if (persistentScene_ == nullptr) {
        persistentScene_ = &CreateScene("DontDestroyOnLoad");
        // CreateScene makes the new scene active when there was none; this undoes that, so new
        // objects do not become persistent by accident.
        if (activeScene_ == persistentScene_) activeScene_ = nullptr;
    }
    if (root.scene_ == persistentScene_) return;
    Scene& from = *root.scene_;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* child : o->transform_.Children()) stack.push_back(&child->GetGameObject());
    }
    for (GameObject* o : subtree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [o](const std::shared_ptr<GameObject>& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        // Copied into the new list before it is erased from the old one, so the object keeps an
        // owner throughout.
        persistentScene_->objects_.push_back(*it);
        from.objects_.erase(it);
        o->scene_ = persistentScene_;
    }
}

// Only marks: the scene leaves LoadedScenes at once, but it is removed in ProcessDestroyed after
// its objects are gone.
void Engine::UnloadNow(Scene& scene) {
    for (GameObject* root : scene.RootObjects()) Destroy(*root);
    scene.unloading_ = true;
    if (activeScene_ != &scene) return;
    // Another loaded scene takes over, so that what is made next does not land in a scene of its own.
    activeScene_ = nullptr;
    for (Scene* other : LoadedScenes()) {
        if (other != &scene && other != persistentScene_ && !other->unloading_) {
            activeScene_ = other;
            break;
        }
    }
}

std::string Engine::SceneName(int buildIndex) const {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildScenes_.size()) return {};
    return buildScenes_[static_cast<std::size_t>(buildIndex)];
}

bool Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = SceneName(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list.");
        return false;
    }
    return LoadScene(name, mode);
}

bool Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
    MakeCurrent();
    // Inside a frame the load is only queued, and true means accepted, not loaded. It runs once
    // the frame has finished with its objects.
    if (inFrame_) {
        sceneRequests_.push_back({true, std::string(name), mode, std::make_shared<AsyncOperation>()});
        return true;
    }
    if (mode == LoadSceneMode::Single) {
        for (Scene* scene : LoadedScenes()) {
            if (scene != persistentScene_) UnloadNow(*scene);
        }
        ProcessDestroyed();
    }
    // A name outside the build list still loads, with index -1. If the list repeats a name, the
    // last index is used.
    int buildIndex = -1;
    for (std::size_t i = 0; i < buildScenes_.size(); ++i) {
        if (buildScenes_[i] == name) buildIndex = static_cast<int>(i);
    }
    Scene& scene = CreateScene(std::string(name), buildIndex);
    const std::filesystem::path file = assetDirectory_ / "scenes" / (std::string(name) + ".json");
    std::vector<GameObject*> built;
    std::string error;
    if (!SceneLoader::LoadInto(*this, scene, file, built, error)) {
        Debug::LogError(error);
        // Awaken has not run on these objects, so they are dropped directly instead of going
        // through Destroy and its hooks.
        scene.objects_.clear();
        std::erase_if(scenes_, [&scene](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
        if (activeScene_ == &scene) activeScene_ = nullptr;
        return false;
    }
    // An additive load leaves the active scene alone unless there is none or it is the persistent
    // one. This is settled before Awaken, so root objects that an Awake creates through
    // CreateGameObject land in the new scene.
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr || activeScene_ == persistentScene_) {
        activeScene_ = &scene;
    }
    Awaken(built);
    SceneEvents::sceneLoaded.Raise(scene, mode);
    return true;
}

// Queues even when called between frames; the request is handled at the end of the next Frame.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({true, std::move(name), mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = SceneName(buildIndex);
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " is not in the build list.");
        // Callers get an operation that is already done, not null, so polling isDone ends at once.
        auto failed = std::make_shared<AsyncOperation>();
        failed->isDone = true;
        return failed;
    }
    return LoadSceneAsync(std::move(name), mode);
}

// The name is looked up only when the request is processed, so it can refer to a scene that an
// earlier request loads.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(std::string name) {
    auto operation = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({false, std::move(name), LoadSceneMode::Additive, operation});
    return operation;
}

void Engine::ProcessSceneRequests() {
    while (!sceneRequests_.empty()) {
        std::vector<SceneRequest> requests;
        // Hooks and completed callbacks may queue more requests. They go into the emptied list and
        // are handled by the outer loop in the same call.
        std::swap(requests, sceneRequests_);
        for (SceneRequest& request : requests) {
            if (request.load) {
                LoadScene(request.name, request.mode);
            } else if (Scene* scene = GetSceneByName(request.name)) {
                UnloadNow(*scene);
                ProcessDestroyed();
            }
            // Done means handled: it is also set when the load failed or no loaded scene has the
            // name. Both fields are set before the callback, which can therefore read them.
            request.operation->progress = 1.0f;
            request.operation->isDone = true;
            if (request.operation->completed) request.operation->completed();
        }
    }
}

}  // namespace nw
