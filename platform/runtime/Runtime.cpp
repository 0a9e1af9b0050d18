/*
 * Drives the game one frame() at a time and carries each component from creation to teardown
 * across three scenes: the active one, which a load replaces, and the kept and overlay ones, which
 * last as long as the runtime. componentAdded files a new component in flat lists, the per-frame
 * passes walk snapshots of those lists, and teardown takes it out before its object is freed.
 * destroy() and the load calls only record a request, carried out near the end of a frame so that
 * pointers held by a running pass stay valid. startWith is the exception: it replaces the scene at
 * once, so it belongs outside a frame.
 */
#include "platform/runtime/Runtime.h"

#include "platform/app/Log.h"

#include <algorithm>
#include <cmath>

// Frame order, kept true here and nowhere else:
//   1. input: queued clicks and pointer presses
//   2. fixed physics steps: whole 1/120 s ticks of scaled time (vehicles, world step, triggers)
//   3. pending onStart of components that became live
//   4. onFrame
//   5. due delayed calls, then sequence resumes
//   6. onLateFrame
//   7. destroys, then a requested scene load
//   8. frame-end hooks (the store commits the frame's writes)
// The front end renders after frame() returns. While the game is suspended (an ad is open) only
// steps 1 and 8 run, plus the overlay layer's frame; no game time passes.

namespace rr {

// Build index -1 marks a scene that is not from the catalogue. The nameless active scene keeps
// `active` non-null until the first real one replaces it.
Runtime::Runtime(std::uint64_t seed)
    : rng(seed), kept(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      overlay(std::make_unique<Scene>(*this, "Overlay", -1)),
      active(std::make_unique<Scene>(*this, "", -1)) {}

Runtime::~Runtime() {
    // Scripts see their onDestroy as the game closes, newest scene first.
    tearingDown = true;
    // With tearingDown set, teardown runs the callbacks but leaves the component lists alone,
    // since no pass will walk them again.
    for (Scene* scene : {active.get(), kept.get(), overlay.get()})
        for (const auto& root : scene->roots())
            teardown(*root);
    components.clear();
    // Free the objects while every service they might reach is still here.
    active.reset();
    kept.reset();
    overlay.reset();
}

void Runtime::queueInput(std::function<void()> action) {
    inputQueue.push_back(std::move(action));
}

// Whether the frame is suspended is decided once, before input runs: a click that opens an ad
// still gets a full frame, and the suspension shows from the next one.
void Runtime::frame(float realSeconds) {
    std::vector<std::function<void()>> input;
    // Swapped out first, so an action that queues more input adds it to the next frame instead of
    // growing the list being walked.
    input.swap(inputQueue);
    if (suspended()) {
        // The clock stands still here, so the overlay's delta is worked out separately: 0.25 s
        // becomes 0.1, a negative time 0, and NaN or infinity 0.
        overlayDelta = std::isfinite(realSeconds)
                           ? std::clamp(realSeconds, 0.0f, Clock::maxFrameSeconds)
                           : 0.0f;
        for (auto& action : input)
            action();
        // A load requested while suspended stays pending, because only the full path below reaches
        // processSceneLoad.
        runOverlayFrame();
        processDestroys();
        runFrameEndHooks();
        return;
    }
    gameClock.advance(realSeconds);
    overlayDelta = gameClock.unscaledDeltaTime();
    for (auto& action : input)
        action();
    runFixedSteps();
    runStarts();
    runFrameCallbacks(false);
    calls.runDue(gameClock.time());
    runner.resumeDue(gameClock);
    runFrameCallbacks(true);
    runOverlayFrame();
    processDestroys();
    processSceneLoad();
    runFrameEndHooks();
}

void Runtime::runFrameEndHooks() {
    for (std::size_t i = 0; i < frameEndHooks.size(); ++i)
        frameEndHooks[i]();
}

void Runtime::runFixedSteps() {
    // Time left over carries to the next frame. At 1/60 s a frame gives two steps; at time scale
    // 0.3 it adds 0.005 s, too little for a step in the first frame, enough for one in the second.
    fixedAccumulator += gameClock.deltaTime();
    int steps = 0;
    while (fixedAccumulator >= fixedStepSeconds && steps < maxFixedStepsPerFrame) {
        fixedAccumulator -= fixedStepSeconds;
        ++steps;
        // By index: the first physics component of a scene adds the world's own step hook.
        for (std::size_t i = 0; i < fixedSteps.size(); ++i)
            fixedSteps[i](fixedStepSeconds);
    }
    // At the step limit at most one step's worth of time is kept and the rest dropped, so one slow
    // frame does not leave a debt that keeps later frames at the limit.
    if (steps == maxFixedStepsPerFrame)
        fixedAccumulator = std::min(fixedAccumulator, static_cast<double>(fixedStepSeconds));
}

// Copies the pointers because callbacks may change the source list. overlayOnly picks one side or
// the other: true gives overlay components alone, false those of the active and kept scenes.
std::vector<Component*> Runtime::liveSnapshot(const std::vector<Component*>& from,
                                              bool overlayOnly) const {
    std::vector<Component*> live;
    live.reserve(from.size());
    for (Component* c : from) {
        const bool inOverlay = &c->object().scene() == overlay.get();
        if (inOverlay == overlayOnly && c->live && !c->object().destroyed())
            live.push_back(c);
    }
    return live;
}

void Runtime::runStarts() {
    if (!startsDue)
        return;
    // Cleared before the loop: a component that goes live inside an onStart is not in the
    // snapshot, and sets the flag again so that the next frame starts it.
    startsDue = false;
    for (Component* c : liveSnapshot(unstarted, false)) {
        // Checked again because an earlier onStart in this pass may have disabled this one. It
        // then stays in `unstarted` until it is enabled again.
        if (!c->started && c->live) {
            c->started = true;
            c->onStart();
        }
    }
    std::erase_if(unstarted, [](const Component* c) { return c->started; });
}

void Runtime::runFrameCallbacks(bool late) {
    // Snapshot: scripts may add or deactivate others; destroyed objects stay in memory until
    // the end of the frame, so the pointers hold.
    for (Component* c : liveSnapshot(late ? lateTakers : frameTakers, false)) {
        // A component that went live after runStarts has not started yet and waits for the next
        // frame, so onFrame never comes before onStart.
        if (!c->live || !c->started)
            continue;
        if (late)
            c->onLateFrame();
        else
            c->onFrame();
    }
}

// Starts and frames share one pass here, so an overlay component can get its first onFrame right
// after onStart, even while the game is suspended. Overlay components get no onLateFrame.
void Runtime::runOverlayFrame() {
    // The overlay's components that are still to start or take frames, in creation order.
    std::vector<Component*> due = liveSnapshot(unstarted, true);
    const std::vector<Component*> framed = liveSnapshot(frameTakers, true);
    due.insert(due.end(), framed.begin(), framed.end());
    // An unstarted frame taker is in both lists. Sorting by serial puts its two entries side by
    // side for unique to merge: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
    std::sort(due.begin(), due.end(),
              [](const Component* a, const Component* b) { return a->serial < b->serial; });
    due.erase(std::unique(due.begin(), due.end()), due.end());
    bool startedAny = false;
    for (Component* c : due) {
        if (!c->live)
            continue;
        if (!c->started) {
            c->started = true;
            startedAny = true;
            c->onStart();
        }
        // The unstarted list also brings in components without a frame callback of their own.
        if (c->takesFrames)
            c->onFrame();
    }
    if (startedAny)
        std::erase_if(unstarted, [](const Component* c) { return c->started; });
}

void Runtime::componentAdded(Component& component) {
    component.serial = ++serials;
    components.push_back(&component);
    unstarted.push_back(&component);
    if (component.takesFrames)
        frameTakers.push_back(&component);
    if (component.takesLateFrames)
        lateTakers.push_back(&component);
    // During a build, onCreate waits for endBuild, so it sees the finished objects and their
    // wiring rather than a half-built tree.
    if (buildDepth > 0) {
        awaitingCreate.push_back(&component);
        return;
    }
    create(component);
    enableIfLive(component);
}

void Runtime::create(Component& component) {
    if (component.created)
        return;
    // Set before the call, so that onCreate cannot be entered a second time from within itself.
    component.created = true;
    component.onCreate();
}

// Builds nest and only the outermost end does the work: depth 2 drops to 1 and returns, 1 drops to
// 0 and runs the batch. Every onCreate of the batch comes before its first onEnable pass, so
// onEnable may rely on its neighbours being created.
void Runtime::endBuild() {
    if (buildDepth == 0 || --buildDepth > 0)
        return;
    std::vector<Ref<Component>> batch;
    for (Component* c : awaitingCreate)
        batch.emplace_back(c);
    // Emptied before any callback, so a build begun inside an onCreate collects only its own
    // components.
    awaitingCreate.clear();
    for (auto& c : batch)
        if (Component* live = c.get())
            create(*live);
    for (auto& c : batch)
        if (Component* live = c.get())
            enableIfLive(*live);
}

// May be called at any time: it acts only on a created component that is not yet live, not torn
// down, and active. Going live before onStart has run also asks runStarts for a pass.
void Runtime::enableIfLive(Component& component) {
    if (!component.created || component.live || component.gone || !component.isActiveAndEnabled())
        return;
    component.live = true;
    if (!component.started)
        startsDue = true;
    component.onEnable();
}

void Runtime::disableIfLive(Component& component) {
    if (!component.live)
        return;
    component.live = false;
    // Disabling ends the component's sequences but leaves its delayed calls waiting; endLife is
    // what cancels those.
    runner.stop(component);
    component.onDisable();
}

// Only marks and queues the object; processDestroys runs its callbacks and frees it. A second call
// for the same object does nothing.
void Runtime::destroy(SceneObject& object) {
    if (object.destroyPending)
        return;
    object.destroyPending = true;
    objectsChanged();
    pendingDestroy.emplace_back(&object);
}

// Ends the object's whole subtree and removes its components from every list, so no pointer to
// them remains when the caller frees the object.
void Runtime::teardown(SceneObject& object) {
    endLife(object);
    if (tearingDown)
        return;
    // All at once: a scene has thousands of components, and its torn-down ones go together.
    auto gone = [](const Component* c) { return c->gone; };
    for (std::vector<Component*>* list :
         {&components, &awaitingCreate, &unstarted, &frameTakers, &lateTakers})
        std::erase_if(*list, gone);
}

// Children end before their parent. onDisable goes only to live components and onDestroy only to
// created ones, so one still awaiting creation ends without either.
void Runtime::endLife(SceneObject& object) {
    objectsChanged();
    for (const auto& child : object.children())
        endLife(*child);
    for (const auto& c : object.components()) {
        c->gone = true;
        // A callback below may look up; this component must no longer be among the answers.
        objectsChanged();
        if (c->live) {
            c->live = false;
            c->onDisable();
        }
        if (c->created)
            c->onDestroy();
        // Cancelled after the callbacks, so a delayed call or sequence begun in onDisable or
        // onDestroy is dropped as well.
        calls.cancel(*c);
        runner.stop(*c);
    }
}

void Runtime::processDestroys() {
    // onDestroy may destroy more; keep going until the list is empty.
    while (!pendingDestroy.empty()) {
        std::vector<Ref<SceneObject>> batch;
        batch.swap(pendingDestroy);
        for (auto& ref : batch) {
            // Null when an earlier entry freed it: if a parent and its child are both queued,
            // parent first, the child has gone with the parent.
            SceneObject* object = ref.get();
            if (!object)
                continue;
            teardown(*object);
            objectsChanged();
            // Ownership lies with the parent, or with the scene for a root. Detaching moves it to
            // `owned`, which frees the object at the end of this turn of the loop.
            std::unique_ptr<SceneObject> owned = object->parent()
                                                     ? object->parent()->detach(*object)
                                                     : object->scene().detach(*object);
        }
    }
}

// There is one pending slot, so a later valid request replaces an earlier one; an invalid position
// leaves it untouched.
void Runtime::requestLoad(int position, int framesLeft) {
    if (!sceneCatalogue.at(position)) {
        Log::warn("no scene at build position ", position);
        return;
    }
    pendingLoad = LoadRequest{position, framesLeft};
}

void Runtime::loadScene(std::string_view name) {
    const int position = sceneCatalogue.positionOf(name);
    if (position < 0) {
        Log::warn("no scene named \"", name, "\"");
        return;
    }
    requestLoad(position, 0);
}

void Runtime::loadScene(int position) {
    requestLoad(position, 0);
}

// The load is not done in the background: it is the same replacement as loadScene, one frame
// later.
void Runtime::loadSceneAsync(std::string_view name) {
    const int position = sceneCatalogue.positionOf(name);
    if (position < 0) {
        Log::warn("no scene named \"", name, "\"");
        return;
    }
    requestLoad(position, 1);
}

void Runtime::reloadScene() {
    if (active->buildIndex() >= 0)
        requestLoad(active->buildIndex(), 0);
}

const std::string& Runtime::activeSceneName() const {
    return active->name();
}

bool Runtime::startWith(std::string_view name) {
    const int position = sceneCatalogue.positionOf(name);
    if (position < 0)
        return false;
    replaceActiveScene(position);
    return true;
}

void Runtime::processSceneLoad() {
    if (!pendingLoad)
        return;
    if (pendingLoad->framesLeft > 0) {
        --pendingLoad->framesLeft;
        return;
    }
    const int position = pendingLoad->position;
    // Cleared before the replacement, so a load requested by the new scene's own onCreate is kept
    // for a later frame.
    pendingLoad.reset();
    replaceActiveScene(position);
}

void Runtime::replaceActiveScene(int position) {
    const SceneCatalogue::Entry* entry = sceneCatalogue.at(position);
    if (!entry)
        return;
    for (auto& hook : beforeLoadHooks)
        hook();
    for (const auto& root : active->roots())
        teardown(*root);
    pendingDestroy.clear();
    active = std::make_unique<Scene>(*this, entry->name, position);
    objectsChanged();
    // These hooks run while the new scene is active but still empty, before its objects are built.
    for (auto& hook : sceneChangeHooks)
        hook(entry->name);
    beginBuild();
    entry->build(*active);
    endBuild();
}

// Moves the whole tree the object belongs to, since a scene hands over only roots. Trees already
// in the kept or overlay scene stay where they are.
void Runtime::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (&root->scene() == kept.get() || &root->scene() == overlay.get())
        return;
    std::unique_ptr<SceneObject> owned = root->scene().detach(*root);
    if (!owned)
        return;
    owned->moveToScene(*kept);
    kept->adopt(std::move(owned));
    objectsChanged();
}

// Entries are matched by the address of the type_info, and a blank one is added the first time a
// type is asked for.
Runtime::Memo& Runtime::memoOf(const std::type_info& key) const {
    for (Memo& memo : memos)
        if (memo.key == &key)
            return memo;
    return memos.emplace_back(Memo{&key, 0, nullptr});
}

Runtime::ListMemo& Runtime::listMemoOf(const std::type_info& key) const {
    for (ListMemo& memo : listMemos)
        if (memo.key == &key)
            return memo;
    return listMemos.emplace_back(ListMemo{&key, 0, {}});
}

// Overlay components are hidden from lookups. A disabled component still counts, since only its
// object's state is tested.
bool Runtime::lookupVisible(const Component& component) const {
    const SceneObject& object = component.object();
    return !component.gone && &object.scene() != overlay.get() && !object.destroyed() &&
           object.activeInHierarchy();
}

namespace {
// Goes depth first, an object before its children. An inactive or destroyed object hides
// everything below it, so an active child of an inactive parent is not found.
SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& objects,
                    const std::function<bool(const SceneObject&)>& match) {
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->destroyed())
            continue;
        if (match(*o))
            return o.get();
        if (SceneObject* found = findIn(o->children(), match))
            return found;
    }
    return nullptr;
}

void collectIn(const std::vector<std::unique_ptr<SceneObject>>& objects,
               const std::function<bool(const SceneObject&)>& match,
               std::vector<SceneObject*>& out) {
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->destroyed())
            continue;
        if (match(*o))
            out.push_back(o.get());
        collectIn(o->children(), match, out);
    }
}

// Unlike the searches above, this visits inactive and destroyed objects too. The index loop also
// reaches objects appended to the list during a visit.
void visitAll(const std::vector<std::unique_ptr<SceneObject>>& objects,
              const std::function<void(SceneObject&)>& visit) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        visit(*objects[i]);
        visitAll(objects[i]->children(), visit);
    }
}
} // namespace

// The active scene wins over the kept one when both have the name; the overlay is not searched.
SceneObject* Runtime::findByName(std::string_view name) const {
    auto match = [&](const SceneObject& o) { return o.name() == name; };
    if (SceneObject* found = findIn(active->roots(), match))
        return found;
    return findIn(kept->roots(), match);
}

SceneObject* Runtime::findWithTag(std::string_view tag) const {
    auto match = [&](const SceneObject& o) { return o.tag() == tag; };
    if (SceneObject* found = findIn(active->roots(), match))
        return found;
    return findIn(kept->roots(), match);
}

std::vector<SceneObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    auto match = [&](const SceneObject& o) { return o.tag() == tag; };
    collectIn(active->roots(), match, found);
    collectIn(kept->roots(), match, found);
    return found;
}

void Runtime::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    visitAll(active->roots(), visit);
    visitAll(kept->roots(), visit);
    visitAll(overlay->roots(), visit);
}

// Holders are counted once each: suspending twice with the same holder needs one resume, while two
// holders must both resume before the game goes on.
void Runtime::suspend(const void* holder) {
    if (std::find(suspenders.begin(), suspenders.end(), holder) == suspenders.end())
        suspenders.push_back(holder);
}

void Runtime::resume(const void* holder) {
    std::erase(suspenders, holder);
}

} // namespace rr
