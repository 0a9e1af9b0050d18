#include "RaceSceneFixture.h"

#include "content/TrackHarness.h"
#include "platform/input/InputDevices.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/DrivingLine.h"
#include "platform/vehicle/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>

namespace rr::test {
namespace {

constexpr float kmhPerMs = 3.6f;

// A player at the keyboard: it looks at the road ahead ten times a second and decides which of
// Up, Down, Left, Right and Space to hold, and its fingers follow 150 ms later, through the
// same key entry the window's key events reach. What it looks at is what a player sees: where
// the car is and where it points against the middle of the road ahead, the bends coming, the
// gaps to jump and the car's speed on the screen.
class KeysOnlyPlayer {
  public:
    static constexpr int framesPerLook = 6;   // 10 Hz at 60 frames a second
    static constexpr int reactionFrames = 9;  // 150 ms
    static constexpr float cornerGrip = 6.0f; // m/s/s asked of the tyres in a bend
    static constexpr float braking = 5.0f;    // m/s/s planned for slowing down
    static constexpr float aimSlack = 0.03f;  // radians off the aim left alone
    static constexpr float gapLead = 60.0f;   // metres before a gap the nitro is held
    static constexpr float gapTrail = 15.0f;

    KeysOnlyPlayer(Runtime& rt, PlayerInput& keys, const VehicleController& car,
                   const DrivingLine& road)
        : rt(rt), keys(keys), car(car), road(road) {}

    // One frame: look (every sixth), and press or let go what was decided 150 ms ago.
    void frame() {
        if (tick % framesPerLook == 0)
            decided.push_back({tick + reactionFrames, look()});
        while (!decided.empty() && decided.front().due <= tick) {
            press(decided.front().keys);
            decided.pop_front();
        }
        ++tick;
    }
    void letGo() { press({}); }

  private:
    struct Decision {
        long due;
        std::set<std::string> keys;
    };

    std::set<std::string> look() {
        const Transform& t = car.object().transform();
        const float speed = std::max(0.0f, car.speed() / kmhPerMs);
        where = road.locate(t.position(), where.segment, 40.0f + speed);
        std::set<std::string> want;
        const float ahead = std::clamp(6.0f + 0.5f * speed, 8.0f, 30.0f);
        const glm::vec3 aim =
            glm::inverse(t.rotation()) * (road.pointAt(where.distance + ahead) - t.position());
        const float angle = std::atan2(aim.x, aim.z);
        if (angle > aimSlack)
            want.insert("Right");
        else if (angle < -aimSlack)
            want.insert("Left");
        const float gap = speedToHold(speed) - speed;
        if (gap > 0.0f)
            want.insert("Up");
        else if (gap < -2.5f && speed > 3.0f)
            want.insert("Down");
        if (gapAhead())
            want.insert("Space");
        return want;
    }

    // The fastest speed from which the bends, the road's limits and the finish ahead can still
    // be met by braking in time.
    float speedToHold(float speed) const {
        float wanted = car.topSpeed / kmhPerMs;
        const float preview = speed * speed / (2.0f * braking) + 30.0f;
        const auto& points = road.points();
        for (std::size_t i = where.segment + 1; i < points.size(); ++i) {
            const float ahead = road.distanceAt(i) - where.distance;
            if (ahead > preview)
                break;
            float there = i + 1 == points.size() ? 8.0f : wanted;
            if (const float bend = road.curvature(i); bend > 1e-4f)
                there = std::min(there, std::sqrt(cornerGrip / bend));
            if (points[i].maxSpeed > 0.0f)
                there = std::min(there, points[i].maxSpeed / kmhPerMs);
            wanted =
                std::min(wanted, std::sqrt(there * there + 2.0f * braking * std::max(ahead, 0.0f)));
        }
        return wanted;
    }

    bool gapAhead() const {
        const auto& points = road.points();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].hint != DrivingLine::Hint::Boost)
                continue;
            const float ahead = road.distanceAt(i) - where.distance;
            if (ahead <= gapLead && ahead >= -gapTrail)
                return true;
        }
        return false;
    }

    void press(const std::set<std::string>& now) {
        for (const std::string& key : held)
            if (!now.contains(key))
                keys.keyUp(rt, key);
        for (const std::string& key : now)
            if (!held.contains(key))
                keys.keyDown(rt, key);
        held = now;
    }

    Runtime& rt;
    PlayerInput& keys;
    const VehicleController& car;
    const DrivingLine& road;
    DrivingLine::Place where;
    std::deque<Decision> decided;
    std::set<std::string> held;
    long tick = 0;
};

struct RaceRun {
    bool finished = false;
    bool fell = false;
    float time = 0.0f;
};

std::string cell(const RaceRun& r) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.1f s%s", r.time,
                  r.finished ? ""
                  : r.fell   ? " fell"
                             : " dnf");
    return text;
}

std::map<int, std::pair<RaceRun, RaceRun>>& table() {
    static std::map<int, std::pair<RaceRun, RaceRun>> rows;
    return rows;
}

// A career race with car 0 as the player first gets it, played through the input path as the
// window plays it.
class KeysRace : public RaceSceneFixture {
  public:
    static constexpr float giveUpAfter = 150.0f;

  protected:
    KeysRace() { devices.provideTo(rt); }

    void frame() {
        devices.player.beginFrame(rt);
        rt.frame(frameSeconds);
    }

    void prepare(int level) {
        const TrackHarness::Tuning car = TrackHarness::firstRunCar0();
        store().setInt("TutStates", 17);
        store().setInt("ADD", 0);
        store().setInt("vehical", car.model);
        store().setInt(keys::speed(car.model), static_cast<int>(car.topSpeed));
        store().setInt(keys::accel(car.model), static_cast<int>(car.torque));
        store().setInt(keys::Nitro(car.model), static_cast<int>(car.nitroSpeed));
        store().setFloat(keys::steering(car.model), car.steer);
        store().setInt("SelectedLevel", level);
        rt.clock().setTimeScale(1.0f);
        startRace("LevelsScene");
    }

    // Frames as the window runs them: the input path's frame start, then the game's frame.
    template <class Each> RaceRun raceUntilOver(Each each) {
        RaceRun run;
        while (!run.finished && !run.fell && race().timer < giveUpAfter) {
            each();
            frame();
            run.finished = !race().islevelComplete;
            run.fell = shown(race().failPanel);
            run.time = race().timer;
        }
        return run;
    }

    RaceRun byKeys(int level) {
        prepare(level);
        VehicleController* car = VehicleController::findPlayer(rt);
        const Autopilot* pilot = car ? car->object().get<Autopilot>() : nullptr;
        if (!pilot || pilot->path().empty())
            return {};
        // The road as the player sees it; the autopilot itself stays off.
        const DrivingLine road = pilot->path();
        KeysOnlyPlayer player(rt, devices.player, *car, road);
        const RaceRun run = raceUntilOver([&] { player.frame(); });
        player.letGo();
        return run;
    }

    RaceRun byAutopilot(int level) {
        prepare(level);
        VehicleController* car = VehicleController::findPlayer(rt);
        Autopilot* pilot = car ? car->object().get<Autopilot>() : nullptr;
        if (!pilot)
            return {};
        pilot->setEnabled(true);
        car->takeInput(InputSource::Autopilot);
        return raceUntilOver([] {});
    }

    InputDevices devices;
};

// Levels 1 to 10 of the first career raced by a player at the keyboard, and then by the
// autopilot for comparison. Times are the race's own, intro included.
class KeysOnlyRace : public KeysRace, public testing::WithParamInterface<int> {
  public:
    static void TearDownTestSuite() {
        if (table().empty())
            return;
        std::printf("\n%-8s %-12s %-12s\n", "level", "keys only", "autopilot");
        for (const auto& [level, row] : table())
            std::printf("%-8d %-12s %-12s\n", level + 1, cell(row.first).c_str(),
                        cell(row.second).c_str());
    }
};

TEST_P(KeysOnlyRace, APlayerOnTheKeysOnlyFinishesTheLevelWithCarZeroAtFirstRunValues) {
    const int level = GetParam();
    const RaceRun keys = byKeys(level);
    const RaceRun pilot = byAutopilot(level);
    table()[level] = {keys, pilot};
    EXPECT_TRUE(keys.finished) << "by keys: " << cell(keys);
    EXPECT_TRUE(pilot.finished) << "autopilot: " << cell(pilot);
}

INSTANTIATE_TEST_SUITE_P(FirstCareer, KeysOnlyRace, testing::Range(0, 10));

// On the first level's opening straight: Up to a speed, then a tap of Left, through the keys.
// The car turns a little and, watched for a while with no correction, is still well on the
// 10 m wide road (its middle at most 4 m from the road's).
using KeyTaps = KeysRace;

float headingOf(const VehicleController& car) {
    const glm::vec3 nose = car.object().transform().forward();
    return glm::degrees(std::atan2(nose.x, nose.z));
}

TEST_F(KeyTaps, ATapOfLeftIsASmallCorrectionThatStaysOnTheRoad) {
    struct Tap {
        float kmh;
        float seconds;
        float watched;   // s after the tap
        float mostAside; // metres the car moved over by then, at most
        float mostTurn;  // degrees
    };
    for (const Tap tap :
         {Tap{40.0f, 0.1f, 2.0f, 1.0f, 4.0f}, Tap{50.0f, 0.5f, 1.0f, 4.0f, 16.0f}}) {
        SCOPED_TRACE(tap.seconds);
        prepare(0);
        VehicleController* car = VehicleController::findPlayer(rt);
        const Autopilot* pilot = car ? car->object().get<Autopilot>() : nullptr;
        ASSERT_TRUE(pilot && !pilot->path().empty());
        const DrivingLine& road = pilot->path();
        auto aside = [&] { return road.locate(car->object().transform().position()).offset; };
        runFor(3.5f); // the intro
        devices.player.keyDown(rt, "Up");
        for (int i = 0; i < 600 && car->speed() < tap.kmh; ++i)
            frame();
        devices.player.keyUp(rt, "Up");
        ASSERT_GE(car->speed(), tap.kmh);
        const float before = aside();
        const float heading = headingOf(*car);
        devices.player.keyDown(rt, "Left");
        for (int i = 0; i < static_cast<int>(std::lround(tap.seconds / frameSeconds)); ++i)
            frame();
        devices.player.keyUp(rt, "Left");
        float most = 0.0f;
        float turned = 0.0f;
        for (int i = 0; i < static_cast<int>(std::lround(tap.watched / frameSeconds)); ++i) {
            frame();
            most = std::max(most, std::abs(aside() - before));
            turned = std::max(turned, std::abs(headingOf(*car) - heading));
        }
        EXPECT_LT(most, tap.mostAside);
        EXPECT_LT(turned, tap.mostTurn);
        EXPECT_GT(turned, 0.5f) << "the tap turned the car";
        const std::string row = std::to_string(tap.seconds).substr(0, 3);
        RecordProperty("asideAfterTap" + row, std::to_string(most));
        RecordProperty("turnAfterTap" + row, std::to_string(turned));
    }
}

} // namespace
} // namespace rr::test
