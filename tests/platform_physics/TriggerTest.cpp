#include "PhysicsTestScene.h"

#include "platform/physics/Trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using test::PhysicsTestScene;
using Log = std::vector<std::string>;

// Writes down every trigger report its object gets, with the other object's name and tag.
struct Recorder : Component {
    explicit Recorder(Log& log) : log(log) {}
    void onTriggerEnter(SceneObject& other) override {
        log.push_back("enter " + other.name() + " " + other.tag());
    }
    void onTriggerExit(SceneObject& other) override {
        log.push_back("exit " + other.name() + " " + other.tag());
    }
    Log& log;
};

struct TriggerScene : PhysicsTestScene {
    Log zoneLog;
    Log carLog;
    SceneObject& zone = makeZone();

    SceneObject& makeZone() {
        SceneObject& z = rt.activeScene().create("CP1");
        z.setTag("checkpoint");
        z.transform().localPosition = {10.0f, 1.0f, 0.0f};
        z.add<BoxCollider>(glm::vec3(2.0f, 4.0f, 8.0f));
        z.add<Trigger>();
        z.add<Recorder>(zoneLog);
        return z;
    }

    // A kinematic car body that the test slides along x.
    SceneObject& car(const std::string& name, float x, float z = 0.0f) {
        SceneObject& c = box(name, {x, 0.8f, z}, {1.8f, 1.0f, 4.0f}, 1000.0f);
        c.setTag("Player");
        c.get<RigidBody>()->setLayer(PhysicsLayer::Car);
        c.get<RigidBody>()->setKinematic(true);
        c.add<Recorder>(carLog);
        return c;
    }

    void slide(SceneObject& o, float toX) {
        while (o.transform().localPosition.x < toX) {
            o.transform().localPosition.x += 0.25f;
            rt.frame(frameSeconds);
        }
    }
};

TEST(Trigger, ACarPassingThroughIsReportedOnceEachWayToBothObjects) {
    TriggerScene s;
    // A crate that is no car, sitting in the zone and touching the floor under it: the zone
    // sees neither the crate nor the floor.
    s.box("Crate", {10.0f, 0.5f, 2.5f}, glm::vec3(1.0f), 5.0f);
    SceneObject& car = s.car("Car", 0.0f);
    s.run(0.5f);
    EXPECT_TRUE(s.zoneLog.empty());

    s.slide(car, 10.0f);
    EXPECT_EQ(s.zoneLog, Log{"enter Car Player"});
    EXPECT_EQ(s.carLog, Log{"enter CP1 checkpoint"});
    s.slide(car, 25.0f);
    EXPECT_EQ(s.zoneLog, (Log{"enter Car Player", "exit Car Player"}));
    EXPECT_EQ(s.carLog, (Log{"enter CP1 checkpoint", "exit CP1 checkpoint"}));
}

TEST(Trigger, AZoneMovedWithItsParentMeetsCarsWhereItIsNow) {
    TriggerScene s;
    SceneObject& level = s.rt.activeScene().create("Level");
    s.zone.setParent(&level);
    SceneObject& car = s.car("Car", 40.0f);
    s.run(0.5f);
    EXPECT_TRUE(s.zoneLog.empty());
    level.transform().localPosition = {30.0f, 0.0f, 0.0f}; // the zone's own place is untouched
    s.run(0.1f);
    EXPECT_EQ(s.zoneLog, Log{"enter Car Player"});
    s.slide(car, 60.0f);
    EXPECT_EQ(s.zoneLog, (Log{"enter Car Player", "exit Car Player"}));
}

TEST(Trigger, ADeactivatedTriggerReportsNothingMoreUntilItIsBack) {
    TriggerScene s;
    SceneObject& car = s.car("Car", 0.0f);
    s.slide(car, 10.0f);
    ASSERT_EQ(s.zoneLog, Log{"enter Car Player"});

    s.zone.setActive(false);
    s.run(0.2f);
    s.zone.setActive(true); // the car is still inside: it enters again
    s.run(0.2f);
    s.zone.setActive(false);
    s.slide(car, 25.0f);
    s.run(0.2f);
    s.zone.setActive(true);
    s.run(0.2f);
    EXPECT_EQ(s.zoneLog, (Log{"enter Car Player", "enter Car Player"}));
    EXPECT_EQ(s.carLog, (Log{"enter CP1 checkpoint", "enter CP1 checkpoint"}));
}

// A pickup that takes itself away on the first car that reaches it, as a nitro bottle does.
struct TakeAway : Component {
    explicit TakeAway(bool destroy) : destroy(destroy) {}
    void onTriggerEnter(SceneObject&) override {
        if (destroy)
            runtime().destroy(object());
        else
            object().setActive(false);
    }
    bool destroy;
};

TEST(Trigger, APickupTakenByOneCarIsNeverReportedToAnother) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        TriggerScene s;
        s.zone.add<TakeAway>(destroy);
        s.world.setGravity(glm::vec3(0.0f));
        // Two cars side by side, the second a little behind: both cross the zone within one
        // long frame of many ticks, after the first has taken the pickup.
        SceneObject& first = s.car("First", 7.4f, -2.0f);
        SceneObject& second = s.car("Second", 7.0f, 2.0f);
        for (SceneObject* c : {&first, &second}) {
            c->get<RigidBody>()->setKinematic(false);
            c->get<RigidBody>()->setVelocity({6.0f, 0.0f, 0.0f});
        }
        s.rt.frame(0.1f);
        s.rt.frame(0.1f);
        EXPECT_EQ(s.zoneLog, Log{"enter First Player"});
        EXPECT_EQ(s.carLog, Log{"enter CP1 checkpoint"});
        s.run(2.0f);
        EXPECT_EQ(s.carLog, Log{"enter CP1 checkpoint"});
    }
}

} // namespace
} // namespace rr
