#pragma once

#include "platform/runtime/Clock.h"
#include "platform/runtime/DelayedCalls.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneCatalogue.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/SequenceRunner.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace rr {

// The engine the game's scripts live on: scenes and their objects, the frame order, time,
// delayed calls, timed sequences, look-ups and the per-run instance slots. One thread, no
// globals: everything reaches the runtime through its objects.
class Runtime {
  public:
    static constexpr float fixedStepSeconds = 1.0f / 120.0f;
    static constexpr int maxFixedStepsPerFrame = 12;

    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Clock& clock() { return gameClock; }
    const Clock& clock() const { return gameClock; }
    Random& random() { return rng; }
    DelayedCalls& delayedCalls() { return calls; }
    SequenceRunner& sequences() { return runner; }
    SceneCatalogue& catalogue() { return sceneCatalogue; }

    // Runs one frame of `realSeconds` (see the frame order in Runtime.cpp). While the game is
    // suspended (a full-screen ad), only input and the overlay layer run.
    void frame(float realSeconds);
    // Queues an input action (a click, a pointer press) for the start of the next frame.
    void queueInput(std::function<void()> action);

    // Scenes. A load replaces the active scene at the end of the frame.
    void loadScene(std::string_view name);
    void loadScene(int position);
    // The current scene keeps running for one more frame, then the new one replaces it.
    void loadSceneAsync(std::string_view name);
    void reloadScene();
    const std::string& activeSceneName() const;
    Scene& activeScene() { return *active; }
    const Scene& activeScene() const { return *active; }
    bool sceneLoadPending() const { return pendingLoad.has_value(); }
    // Loads the first scene at once (start-up), outside any frame.
    bool startWith(std::string_view name);
    // Moves a root object (or the root above it) into the scene that survives loads.
    void keepAcrossLoads(SceneObject& object);
    Scene& keptScene() { return *kept; }
    const Scene& keptScene() const { return *kept; }
    // Objects drawn above every scene and ticked even while the game is suspended.
    Scene& overlayLayer() { return *overlay; }
    const Scene& overlayLayer() const { return *overlay; }

    // Destroys an object with its children at the end of the frame.
    void destroy(SceneObject& object);

    // Look-ups over active objects of the active scene and the kept objects.
    SceneObject* findByName(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const {
        return remembered<T, T>([this]() -> T* {
            for (Component* c : components)
                if (auto* typed = dynamic_cast<T*>(c); typed && lookupVisible(*c))
                    return typed;
            return nullptr;
        });
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        // A scene has thousands of components, and a cast over each of them several times a
        // frame is dear: the matches are kept, as remembered() keeps one.
        const std::vector<void*>& all = rememberedAll<T>([this] {
            std::vector<void*> found;
            for (Component* c : components)
                if (auto* typed = dynamic_cast<T*>(c); typed && lookupVisible(*c))
                    found.push_back(typed);
            return found;
        });
        std::vector<T*> found;
        found.reserve(all.size());
        for (void* typed : all)
            found.push_back(static_cast<T*>(typed));
        return found;
    }
    // Cameras, the HUD and the controls look for the same things every frame. The answer of
    // such a look-up is kept (one per Key type) until the objects change: one is created,
    // destroyed, switched on or off, renamed, retagged, moved in the hierarchy or given a
    // component. `find` must depend on nothing else.
    template <class Key, class T, class Find> T* remembered(Find find) const {
        if (const Memo& memo = memoOf(typeid(Key)); memo.version == objectChanges)
            return static_cast<T*>(memo.found);
        T* found = find();
        // Looked up again: a look-up inside `find` may have added a memo and moved them all.
        Memo& memo = memoOf(typeid(Key));
        memo.found = found;
        memo.version = objectChanges;
        return found;
    }
    // The same for a look-up that finds many (its matches in order, as pointers to what it
    // found): the list stays valid until the next look-up of the same Key.
    template <class Key, class Find> const std::vector<void*>& rememberedAll(Find find) const {
        if (ListMemo& memo = listMemoOf(typeid(Key)); memo.version == objectChanges)
            return memo.found;
        std::vector<void*> found = find();
        ListMemo& memo = listMemoOf(typeid(Key));
        memo.found = std::move(found);
        memo.version = objectChanges;
        return memo.found;
    }
    // Called by objects and scenes on each change that a look-up can see.
    void objectsChanged() { ++objectChanges; }

    // Every object of every loaded scene (active or not), depth first; overlays included.
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;

    // Per-run slot for a class's static instance (singletons, scene controllers). Key names the
    // slot when one class keeps a handle to something of another type.
    template <class T, class Key = T> Ref<T>& instanceSlot() {
        auto& slot = instances[std::type_index(typeid(Key))];
        if (!slot)
            slot = std::make_shared<Ref<T>>();
        return *static_cast<Ref<T>*>(slot.get());
    }
    // A per-run object that the runtime owns, made by make() (a std::shared_ptr<T>) on first use
    // and kept until the runtime goes: what a service needs for this run alone.
    template <class T, class Make> T& ownedSlot(Make make) {
        std::shared_ptr<void>& slot = owned[std::type_index(typeid(T))];
        if (!slot)
            slot = make();
        return *static_cast<T*>(slot.get());
    }
    // Services the app provides to scripts (the store, the ad networks, settings).
    template <class T> void provide(T* service) { services[std::type_index(typeid(T))] = service; }
    template <class T> T* service() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Suspension: while any holder suspends the game no game frame runs and no game time passes.
    void suspend(const void* holder);
    void resume(const void* holder);
    bool suspended() const { return !suspenders.empty(); }
    // The runtime is being destroyed: scripts see their last callbacks.
    bool closing() const { return tearingDown; }
    // The unscaled time of the current frame, which the overlay layer runs on.
    float overlayDeltaTime() const { return overlayDelta; }

    // Hooks for the app and the platform services.
    void onFixedStep(std::function<void(float)> step) { fixedSteps.push_back(std::move(step)); }
    void onFrameEnd(std::function<void()> hook) { frameEndHooks.push_back(std::move(hook)); }
    void onBeforeSceneLoad(std::function<void()> hook) {
        beforeLoadHooks.push_back(std::move(hook));
    }
    // Told the name of a scene about to be built, once the old one is gone.
    void onSceneChange(std::function<void(const std::string&)> hook) {
        sceneChangeHooks.push_back(std::move(hook));
    }

    // Between begin and end, new components wait for their onCreate until the set-up is done,
    // so a scene builder can wire fields first. Nested scopes flush at the outermost end.
    void beginBuild() { ++buildDepth; }
    void endBuild();

  private:
    friend class SceneObject;
    friend class Component;
    struct LoadRequest {
        int position;
        int framesLeft;
    };
    struct Memo {
        const std::type_info* key = nullptr;
        std::uint64_t version = 0;
        void* found = nullptr;
    };
    Memo& memoOf(const std::type_info& key) const;
    struct ListMemo {
        const std::type_info* key = nullptr;
        std::uint64_t version = 0;
        std::vector<void*> found;
    };
    ListMemo& listMemoOf(const std::type_info& key) const;

    void componentAdded(Component& component);
    void create(Component& component);
    void enableIfLive(Component& component);
    void disableIfLive(Component& component);
    void teardown(SceneObject& object);
    void endLife(SceneObject& object);
    void runFixedSteps();
    void runStarts();
    void runFrameCallbacks(bool late);
    void runOverlayFrame();
    void runFrameEndHooks();
    void processDestroys();
    void processSceneLoad();
    void replaceActiveScene(int position);
    void requestLoad(int position, int framesLeft);
    bool lookupVisible(const Component& component) const;
    std::vector<Component*> liveSnapshot(const std::vector<Component*>& from,
                                         bool overlayOnly) const;

    Clock gameClock;
    Random rng;
    DelayedCalls calls;
    SequenceRunner runner{*this};
    SceneCatalogue sceneCatalogue;
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> overlay;
    std::unique_ptr<Scene> active;
    // All in creation order: every component; those not started yet; those whose class has
    // its own onFrame, onLateFrame.
    std::vector<Component*> components;
    std::vector<Component*> unstarted;
    std::vector<Component*> frameTakers;
    std::vector<Component*> lateTakers;
    std::vector<Component*> awaitingCreate;
    std::uint64_t serials = 0;
    bool startsDue = false; // a component became live that has not started
    std::vector<Ref<SceneObject>> pendingDestroy;
    std::vector<std::function<void()>> inputQueue;
    std::optional<LoadRequest> pendingLoad;
    std::vector<const void*> suspenders;
    std::unordered_map<std::type_index, std::shared_ptr<void>> instances;
    std::unordered_map<std::type_index, void*> services;
    std::unordered_map<std::type_index, std::shared_ptr<void>> owned;
    std::vector<std::function<void(float)>> fixedSteps;
    std::vector<std::function<void()>> frameEndHooks;
    std::vector<std::function<void()>> beforeLoadHooks;
    std::vector<std::function<void(const std::string&)>> sceneChangeHooks;
    mutable std::vector<Memo> memos; // a handful: found by the key's address, not hashed
    // A deque: a list memo made for a new key moves no list that a caller is reading.
    mutable std::deque<ListMemo> listMemos;
    std::uint64_t objectChanges = 1; // a fresh memo (version 0) is never current
    double fixedAccumulator = 0.0;
    float overlayDelta = 0.0f;
    int buildDepth = 0;
    bool tearingDown = false;
};

} // namespace rr
