/*
 * Steps a Runtime by hand and checks when scripts get their callbacks, when delayed calls and
 * sequences resume, and what look-ups find as objects change. A test registers scene builders in
 * the catalogue, starts one by name and then advances time itself, so game time stands still
 * between its calls to frames. Recording scripts write into a journal the fixture owns, and many
 * expectations compare its entries in order. Script pointers caught inside a builder are good only
 * until their object is freed, at the end of the frame that destroys it or replaces its scene.
 */
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

// Waits turn into frame counts with this: half a second is 30 frames, a whole one 60. Tests step a
// frame or so past such a count, since the summed float times may fall just short of it.
constexpr float frameTime = 1.0f / 60.0f;

// Writes every callback it gets into a shared journal.
class Recorder : public Script {
  public:
    // Null until the creator wires it. A script added to a running scene outside a build scope
    // gets its first callbacks before that, so note has to accept null.
    std::vector<std::string>* journal = nullptr;
    std::string id;

    void note(const std::string& what) {
        if (journal)
            journal->push_back(id + ":" + what);
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    // Not a runtime callback: it runs only when a test hands it to invoke.
    void Later() { note("later"); }
};

struct RuntimeFixture : ::testing::Test {
    // Members are destroyed in reverse order, so this has to stay declared before the runtime.
    std::vector<std::string> journal; // outlives the runtime, which writes to it as it closes
    Runtime rt;

    // Sets the active state before adding the script, so an inactive object's script is not
    // enabled first and then disabled. Wiring the journal after add is early enough inside a scene
    // builder, because the callbacks wait until the builder has returned.
    Recorder& recorder(Scene& scene, const std::string& id, bool active = true) {
        SceneObject& o = scene.create(id);
        o.setActive(active);
        auto& r = o.add<Recorder>();
        r.journal = &journal;
        r.id = id;
        return r;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(frameTime);
    }
    // Counts whole entries, so "r:later" does not match an entry of another id that ends the same
    // way.
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(RuntimeFixture, CallbacksFollowTheFrameOrder) {
    rt.catalogue().add("A", [&](Scene& s) {
        recorder(s, "on");
        recorder(s, "off", false);
    });
    ASSERT_TRUE(rt.startWith("A"));
    // Created objects get onCreate even when inactive; only active ones are enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"on:create", "off:create", "on:enable"}));
    journal.clear();
    frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"on:start", "on:frame", "on:late", "on:frame", "on:late"}));
    journal.clear();
    rt.findByName("on")->setActive(false);
    SceneObject* off = nullptr;
    // The look-up by name skips inactive objects, so "off" has to be found by walking over all of
    // them.
    rt.forEachObject([&](SceneObject& o) {
        if (o.name() == "off")
            off = &o;
    });
    ASSERT_NE(off, nullptr);
    off->setActive(true);
    frames(1);
    // The object activated late still gets its onStart before its first onFrame, and the one
    // switched off gets neither frame callback.
    EXPECT_EQ(journal, (std::vector<std::string>{"on:disable", "off:enable", "off:start",
                                                 "off:frame", "off:late"}));
}

TEST_F(RuntimeFixture, DeactivatingAParentDisablesChildrenAndHidesThemFromLookups) {
    rt.catalogue().add("A", [&](Scene& s) {
        SceneObject& parent = s.create("parent");
        SceneObject& child = parent.addChild("child");
        child.setTag("checkpoint");
        auto& r = child.add<Recorder>();
        r.journal = &journal;
        r.id = "child";
    });
    rt.startWith("A");
    frames(1);
    EXPECT_NE(rt.findByName("child"), nullptr);
    EXPECT_NE(rt.findWithTag("checkpoint"), nullptr);
    EXPECT_NE(rt.findObjectOfType<Recorder>(), nullptr);
    // The child's own active flag is left alone: it drops out of the look-ups because an ancestor
    // is inactive.
    rt.findByName("parent")->setActive(false);
    EXPECT_EQ(rt.findByName("child"), nullptr);
    EXPECT_EQ(rt.findWithTag("checkpoint"), nullptr);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);
    // No frame has run since the parent was switched off, so onDisable is called from within
    // setActive.
    EXPECT_EQ(journal.back(), "child:disable");
}

TEST_F(RuntimeFixture, DelayedCallsRunInScaledTimeAndDieWithTheirObject) {
    Recorder* r = nullptr;
    rt.catalogue().add("A", [&](Scene& s) { r = &recorder(s, "r"); });
    rt.startWith("A");
    r->invoke(0.5f, &Recorder::Later);
    r->invoke(0.5f, &Recorder::Later); // independent of the first
    // 29 frames are 0.483 s, short of the 0.5 s delay; two more make 0.517 s, past it with a frame
    // to spare for rounding.
    frames(29);
    EXPECT_EQ(count("r:later"), 0);
    frames(2);
    EXPECT_EQ(count("r:later"), 2);

    rt.clock().setTimeScale(0.0f);
    r->invoke(0.1f, &Recorder::Later);
    // A real second passes while scaled time stands still, so the 0.1 s call stays pending. It is
    // this same call that the destroy below has to drop.
    frames(60);
    EXPECT_EQ(count("r:later"), 2) << "a paused game runs no delayed call";
    rt.clock().setTimeScale(1.0f);
    rt.destroy(r->object());
    // Half a second of scaled time would be ample for the 0.1 s call had it survived its object.
    frames(30);
    EXPECT_EQ(count("r:later"), 2) << "a destroyed object's calls are dropped";
}

// A call that schedules itself again with no delay must not spin inside one frame.
class Rescheduler : public Script {
  public:
    int runs = 0;
    void Again() {
        ++runs;
        invoke(0.0f, &Rescheduler::Again);
    }
};

class Canceller : public Script {
  public:
    Script* victim = nullptr;
    void Cancel() { victim->cancelInvokes(); }
};

TEST_F(RuntimeFixture, DelayedCallsMadeOrCancelledWhileTheListRuns) {
    Rescheduler* again = nullptr;
    Canceller* canceller = nullptr;
    Recorder* victim = nullptr;
    rt.catalogue().add("A", [&](Scene& s) {
        again = &s.create("again").add<Rescheduler>();
        canceller = &s.create("canceller").add<Canceller>();
        victim = &recorder(s, "victim");
    });
    rt.startWith("A");
    canceller->victim = victim;
    again->invoke(0.0f, &Rescheduler::Again);
    canceller->invoke(0.1f, &Canceller::Cancel);
    // The cancel has to reach entries of the pass already under way, not just those of later
    // frames.
    victim->invoke(0.1f, &Recorder::Later); // due in the same run, made later: cancelled first
    frames(10);
    // One run for each of the ten frames: a call queued during a pass waits for the next frame,
    // even with a delay of zero.
    EXPECT_EQ(again->runs, 10);
    EXPECT_EQ(count("victim:later"), 0);
}

class Counter : public Script {
  public:
    std::vector<std::string> steps;
    void start() { startSequence(run()); }
    // A coroutine: each co_await hands control back to the runtime, which resumes it here once
    // that wait is over. The steps therefore show how far it has come.
    Sequence run() {
        steps.push_back("begin");
        co_await seconds(1.0);
        steps.push_back("scaled");
        co_await realSeconds(1.0);
        steps.push_back("real");
        co_await nextFrame();
        steps.push_back("frame");
    }
};

TEST_F(RuntimeFixture, SequencesWaitInScaledAndRealTime) {
    Counter* c = nullptr;
    rt.catalogue().add("A", [&](Scene& s) { c = &s.create("c").add<Counter>(); });
    rt.startWith("A");
    c->start();
    EXPECT_EQ(c->steps, std::vector<std::string>{"begin"}) << "runs to its first wait at once";
    // 61 frames are 1.017 s, enough to end the scaled wait; the real-time wait starts in the frame
    // that ends it.
    frames(61);
    EXPECT_EQ(c->steps.back(), "scaled");
    rt.clock().setTimeScale(0.0f);
    // 58 frames are 0.967 s, so the real-time wait is still short of its second even if it began a
    // frame before the clock was stopped.
    frames(58);
    EXPECT_EQ(c->steps.back(), "scaled");
    int more = 0;
    // The exact frame in which the wait ends depends on where it began and on rounding, so this
    // steps up to the change. The limit of ten ends the loop if the wait never does.
    while (c->steps.back() == "scaled" && more < 10) {
        frames(1);
        ++more;
    }
    EXPECT_EQ(c->steps.back(), "real") << "real-time waits ignore the time scale";
    EXPECT_LE(more, 4);
    // Waiting for the next frame needs no game time: the time scale is still zero here.
    frames(1);
    EXPECT_EQ(c->steps.back(), "frame");
}

TEST_F(RuntimeFixture, SequencesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    Counter* a = nullptr;
    Counter* b = nullptr;
    rt.catalogue().add("A", [&](Scene& s) {
        a = &s.create("a").add<Counter>();
        b = &s.create("b").add<Counter>();
    });
    rt.startWith("A");
    a->start();
    b->start();
    // Off and on again with no frame between: the sequence has to end inside setActive, as a check
    // made once a frame would miss the change. Being active again does not bring it back.
    a->object().setActive(false);
    a->object().setActive(true);
    rt.destroy(b->object());
    // Two seconds, well past the one-second wait in which both sequences stood.
    frames(120);
    EXPECT_EQ(a->steps, std::vector<std::string>{"begin"});
    // The script b points to has been freed by now, so its sequence is checked through the running
    // count instead of its steps.
    EXPECT_EQ(rt.sequences().running(), 0u);
}

TEST_F(RuntimeFixture, RefsReadNullOnceTheTargetIsDestroyed) {
    Recorder* r = nullptr;
    rt.catalogue().add("A", [&](Scene& s) {
        r = &recorder(s, "r");
        r->object().addChild("child");
    });
    rt.startWith("A");
    // Both refs are taken while the targets live. After the frame below the raw pointer dangles,
    // and only the refs may still be asked.
    Ref<Recorder> script(r);
    Ref<SceneObject> child(r->object().findChild("child"));
    rt.destroy(r->object());
    EXPECT_TRUE(script) << "destroys happen at the end of the frame";
    EXPECT_EQ(rt.findByName("r"), nullptr) << "but look-ups skip it at once";
    frames(1);
    EXPECT_FALSE(script);
    // The child was not destroyed by name; it went with its parent.
    EXPECT_FALSE(child);
    EXPECT_EQ(count("r:destroy"), 1);
}

TEST_F(RuntimeFixture, SceneLoadsReplaceTheSceneAtTheEndOfTheFrame) {
    std::vector<std::string> loaded;
    // Registered before startWith, so the first scene is reported too.
    rt.onSceneChange([&](const std::string& name) { loaded.push_back(name); });
    rt.catalogue().add("First", [&](Scene& s) {
        recorder(s, "old");
        SceneObject& keeper = s.create("keeper");
        keeper.addChild("inside");
    });
    rt.catalogue().add("Second", [&](Scene& s) { recorder(s, "new"); });
    rt.startWith("First");
    rt.keepAcrossLoads(*rt.findByName("inside")); // keeps its root with it
    rt.loadScene("Second");
    EXPECT_EQ(rt.activeSceneName(), "First");
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "Second");
    EXPECT_EQ(count("old:destroy"), 1);
    EXPECT_NE(rt.findByName("inside"), nullptr);
    // Build indices follow the order of registration: "First" is 0 and "Second" is 1.
    EXPECT_EQ(rt.activeScene().buildIndex(), 1);

    rt.loadSceneAsync("First");
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "Second") << "an async load lets the scene run on a frame";
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "First");
    rt.reloadScene();
    frames(1);
    rt.loadScene(1);
    frames(1);
    // An unknown name and an index past the end are both ignored: the scene stays and no change is
    // reported.
    rt.loadScene("Nowhere");
    rt.loadScene(7);
    frames(1);
    // In order: startWith, the load by name, the async load, the reload, which reports the same
    // name again, and the load by index 1.
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second", "First", "First", "Second"}));
}

class Spawner : public Script {
  public:
    std::vector<std::string>* journal = nullptr;
    void onFrame() override {
        // Objects made during a frame start on the next one.
        if (!spawned) {
            // Without this the second frame would spawn another object, whose callbacks would mix
            // into the journal the test reads.
            spawned = true;
            // A build scope lets the fields be wired before onCreate, as for a template copy.
            runtime().beginBuild();
            auto& r = object().scene().create("spawned").add<Recorder>();
            r.journal = journal;
            r.id = "spawned";
            runtime().endBuild();
        }
    }
    bool spawned = false;
};

TEST_F(RuntimeFixture, ObjectsCreatedDuringAFrameStartOnTheNext) {
    rt.catalogue().add("A",
                       [&](Scene& s) { s.create("spawner").add<Spawner>().journal = &journal; });
    rt.startWith("A");
    frames(1);
    // The frame that made the object creates and enables it but gives it no start and no frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned:create", "spawned:enable"}));
    frames(1);
    EXPECT_EQ(journal.back(), "spawned:late");
    EXPECT_EQ(count("spawned:start"), 1);
}

TEST_F(RuntimeFixture, ASuspendedGameRunsNoFramesAndNoGameTime) {
    rt.catalogue().add("A", [&](Scene& s) { recorder(s, "r"); });
    rt.startWith("A");
    frames(1);
    journal.clear();
    const double before = rt.clock().time();
    const double realBefore = rt.clock().realTime();
    // Only its address matters: it names who suspended the game, and resume has to be given the
    // same one.
    int token = 0;
    rt.suspend(&token);
    bool inputRan = false;
    rt.queueInput([&] { inputRan = true; });
    // Half a second of frames passes. Queued input is still handled, while neither the scaled nor
    // the real clock moves, so the times below can be compared exactly.
    frames(30);
    EXPECT_TRUE(inputRan);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(rt.clock().time(), before);
    EXPECT_EQ(rt.clock().realTime(), realBefore);
    // Overlays still get the real frame time, so they can move while the game is held.
    EXPECT_FLOAT_EQ(rt.overlayDeltaTime(), frameTime);
    rt.resume(&token);
    frames(1);
    // One frame and no second onStart: the 30 suspended frames are not made up for.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:frame", "r:late"}));
}

// A script whose frames come from the class it derives from, and a component with none.
class Inherits : public Recorder {};
class Quiet : public Component {
  public:
    std::vector<std::string>* journal = nullptr;
    // Uses the journal unchecked, so it has to be wired before the first frame.
    void onStart() override { journal->push_back("quiet:start"); }
};

TEST_F(RuntimeFixture, InheritedCallbacksRunAndOverlaysKeepCreationOrder) {
    rt.catalogue().add("A", [&](Scene& s) {
        Inherits& heir = s.create("heir").add<Inherits>();
        heir.journal = &journal;
        heir.id = "heir";
        s.create("quiet").add<Quiet>().journal = &journal;
        Recorder& over = rt.overlayLayer().create("over").add<Recorder>();
        over.journal = &journal;
        over.id = "over";
        rt.overlayLayer().create("quietOver").add<Quiet>().journal = &journal;
        Recorder& last = rt.overlayLayer().create("last").add<Recorder>();
        last.journal = &journal;
        last.id = "last";
    });
    rt.startWith("A");
    journal.clear();
    frames(2);
    // Scene components all start before the first of them gets a frame. The overlay layer comes
    // after the scene's late frame and goes component by component, each starting right before its
    // own frame, which is why "quiet:start" stands between "over:frame" and "last:start".
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "heir:start", "quiet:start", "heir:frame", "heir:late", "over:start",
                           "over:frame", "quiet:start", "last:start", "last:frame", "heir:frame",
                           "heir:late", "over:frame", "last:frame"}));
}

TEST_F(RuntimeFixture, LookupsFollowEveryChangeOfTheObjects) {
    rt.catalogue().add("A", [&](Scene& s) { recorder(s, "first", false); });
    rt.startWith("A");
    SceneObject* first = nullptr;
    rt.forEachObject([&](SceneObject& o) { first = o.name() == "first" ? &o : first; });
    ASSERT_NE(first, nullptr);
    // Asks the runtime anew at each call, so an answer kept from before a change would show up
    // here.
    auto found = [&] {
        const Recorder* r = rt.findObjectOfType<Recorder>();
        return r ? r->id : std::string("none");
    };
    EXPECT_EQ(found(), "none");
    first->setActive(true);
    EXPECT_EQ(found(), "first");
    SceneObject& holder = rt.activeScene().create("holder");
    first->setParent(&holder);
    holder.setActive(false);
    EXPECT_EQ(found(), "none");
    Recorder& second = recorder(rt.activeScene(), "second");
    EXPECT_EQ(found(), "second");
    holder.setActive(true);
    // The object made first wins again, although the other was the answer in the meantime: order
    // of creation decides, not order of activation.
    EXPECT_EQ(found(), "first");
    rt.destroy(*first);
    EXPECT_EQ(found(), "second"); // at once, though it is freed at the end of the frame
    frames(1);
    EXPECT_EQ(found(), "second");
    // An object without the script has to leave the answer as it is, and still be found once the
    // script is added to it below.
    SceneObject& plain = rt.activeScene().create("plain");
    EXPECT_EQ(found(), "second");
    second.object().setActive(false);
    plain.add<Recorder>().id = "added";
    EXPECT_EQ(found(), "added");
}

// Every look-up of all objects of a type is answered from a kept list: each change must show.
TEST_F(RuntimeFixture, AllOfATypeFollowEveryChangeOfTheObjects) {
    rt.catalogue().add("A", [&](Scene& s) {
        recorder(s, "a");
        recorder(s, "b", false);
    });
    rt.catalogue().add("B", [&](Scene& s) { recorder(s, "e"); });
    rt.startWith("A");
    // Joins the ids in the order the look-up returns them, so the expectations check the order as
    // well as the members.
    auto all = [&] {
        std::string ids;
        for (const Recorder* r : rt.findObjectsOfType<Recorder>())
            ids += (ids.empty() ? "" : ",") + r->id;
        return ids;
    };
    SceneObject* a = rt.findByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(all(), "a");
    // Reaches "b" while it is inactive, which a look-up by name would not.
    rt.forEachObject([](SceneObject& o) {
        if (o.name() == "b")
            o.setActive(true);
    });
    EXPECT_EQ(all(), "a,b");
    SceneObject& holder = rt.activeScene().create("holder");
    a->setParent(&holder);
    holder.setActive(false);
    EXPECT_EQ(all(), "b");
    recorder(rt.activeScene(), "c");
    EXPECT_EQ(all(), "b,c");
    holder.setActive(true);
    EXPECT_EQ(all(), "a,b,c"); // in the order they were made
    rt.destroy(*rt.findByName("b"));
    EXPECT_EQ(all(), "a,c");
    frames(1);
    EXPECT_EQ(all(), "a,c");
    SceneObject& plain = rt.activeScene().create("plain");
    EXPECT_EQ(all(), "a,c");
    Recorder& added = plain.add<Recorder>();
    added.id = "d";
    EXPECT_EQ(all(), "a,c,d");
    // Switching a component off hides it from no look-up.
    added.setEnabled(false);
    EXPECT_EQ(all(), "a,c,d");
    // Keeps "a" too, as it is now a child of holder. "c" and "d" go with the old scene, and "e" is
    // younger than "a", so it comes after it.
    rt.keepAcrossLoads(holder);
    rt.loadScene("B");
    frames(1);
    EXPECT_EQ(all(), "a,e");
}

// A script that, as it goes, writes down which others of its kind a look-up still finds.
class Looker : public Script {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Looks up its own kind in the middle of the teardown, when a kept answer is most likely to be
    // out of date.
    void onDisable() override {
        std::string seen;
        for (const Looker* l : runtime().findObjectsOfType<Looker>())
            seen += l->id;
        journal->push_back(id + " sees " + seen);
    }
};

TEST_F(RuntimeFixture, AComponentGoingAwayIsNotFoundByItsNeighboursLastCallbacks) {
    auto look = [&](SceneObject& o, const char* id) -> Looker& {
        Looker& l = o.add<Looker>();
        l.journal = &journal;
        l.id = id;
        return l;
    };
    rt.catalogue().add("A", [&](Scene& s) {
        SceneObject& pair = s.create("pair");
        look(pair, "1");
        look(pair, "2");
    });
    rt.catalogue().add("B", [](Scene&) {});
    rt.startWith("A");
    // Made in the running scene and kept across the load, so its script survives and writes no
    // line of its own before the check.
    SceneObject& kept = rt.activeScene().create("kept");
    Looker& other = look(kept, "o");
    rt.keepAcrossLoads(kept);
    frames(1);
    // The scene's objects go with it, one component after the other: the first one's look-up
    // is answered while the second still lives, and the second must not then be handed that
    // answer with itself in it.
    rt.loadScene("B");
    frames(1);
    // Neither script sees itself: a component has left the look-ups by the time its own onDisable
    // runs. The surviving "o" is found by both.
    EXPECT_EQ(journal, (std::vector<std::string>{"1 sees 2o", "2 sees o"}));
    EXPECT_EQ(rt.findObjectsOfType<Looker>(), (std::vector<Looker*>{&other}));
}

TEST_F(RuntimeFixture, FixedStepsFollowScaledTimeInWholeTicks) {
    int ticks = 0;
    rt.onFixedStep([&](float dt) {
        EXPECT_FLOAT_EQ(dt, Runtime::fixedStepSeconds);
        ++ticks;
    });
    rt.catalogue().add("A", [](Scene&) {});
    rt.startWith("A");
    frames(60);
    // Two ticks a frame over 60 frames. The tolerance of one allows for a remainder of time not
    // yet making up a whole tick.
    EXPECT_NEAR(ticks, 120, 1);
    rt.clock().setTimeScale(0.3f);
    ticks = 0;
    frames(60);
    // The same second at a scale of 0.3 gives 0.3 * 120 = 36 ticks: the step keeps its length and
    // only the number of ticks drops.
    EXPECT_NEAR(ticks, 36, 1);
    rt.clock().setTimeScale(1.0f);
    ticks = 0;
    // Uncapped, five seconds at 120 ticks a second would ask for 600 ticks in this one frame.
    rt.frame(5.0f); // a stall is capped, never a spiral of catch-up ticks
    EXPECT_LE(ticks, Runtime::maxFixedStepsPerFrame);
}

} // namespace
} // namespace rr
