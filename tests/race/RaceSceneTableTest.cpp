/*
 * Races each level twice with the autopilot, once per car, and records how each run ended. race()
 * writes the car and level into the store, loads the matching scene and steps frames until a
 * finish, a fall or the time limit. The results go into a table shared by all the instances, and
 * this is printed once after the last of them. The store must be filled before the scene loads,
 * because the race takes its car and level from there.
 */
#include "RaceSceneFixture.h"

#include "content/TrackHarness.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace rr::test {
namespace {

// Every career level, raced in its real scene with the real zones and nitro button: the
// autopilot must finish it without a fall with the slowest car as the player first gets it and
// with the fastest fully upgraded. The race time is the controller's own, intro included, so
// the bounds are the track bounds plus the intro.
constexpr float intro = 3.0f;
// Gives 83 s on the race timer. The intro is a constant here and is not read from the settings, so
// it has to be changed together with introSeconds in the test configuration.
constexpr float slowestAllowed = 80.0f + intro; // car 0
constexpr float quickestCar9 = 10.5f + intro;
// Ends a run in which the car is stuck. It is compared with the race timer, not real time, and
// must stay above slowestAllowed so that a slow finish is still measured.
constexpr float giveUpAfter = 150.0f;

struct Level {
    TrackMode mode;
    int level;
};

// GoogleTest finds this by argument lookup, so it must stay in Level's namespace; failures then
// name the track file instead of dumping bytes.
void PrintTo(const Level& at, std::ostream* out) {
    *out << TrackLibrary::fileOf(at.mode, at.level).string();
}

// With both flags false the run did not finish: it reached the time limit, or never started
// because there was no autopilot.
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

// A fixture object lives for one test only, so the rows are kept in a function static. Each pair
// holds car 0 first and car 9 second, and the map sorts the rows by file name.
std::map<std::string, std::pair<RaceRun, RaceRun>>& table() {
    static std::map<std::string, std::pair<RaceRun, RaceRun>> rows;
    return rows;
}

class RaceSceneTable : public RaceSceneFixture, public testing::WithParamInterface<Level> {
  public:
    // Runs once after the suite's last test. The table stays empty when the tests were skipped,
    // and then no header is printed.
    static void TearDownTestSuite() {
        if (table().empty())
            return;
        std::printf("\n%-16s %-12s %-12s\n", "level", "car 0", "car 9");
        for (const auto& [name, row] : table())
            std::printf("%-16s %-12s %-12s\n", name.c_str(), cell(row.first).c_str(),
                        cell(row.second).c_str());
    }

  protected:
    // Hides the fixture's race() accessor, which is why the controller is fetched through
    // GamePlayController::instance below.
    RaceRun race(const Level& at, const TrackHarness::Tuning& car) {
        const int v = car.model;
        store().setInt("TutStates", 17);
        store().setInt("ADD", 0);
        store().setInt("vehical", v);
        store().setInt(keys::speed(v), static_cast<int>(car.topSpeed));
        store().setInt(keys::accel(v), static_cast<int>(car.torque));
        store().setInt(keys::Nitro(v), static_cast<int>(car.nitroSpeed));
        store().setFloat(keys::steering(v), car.steer);
        // Each mode has its own level key and its own scene; the two choices below must agree, or
        // the scene would read a level that was never set.
        const bool first = at.mode == TrackMode::Stunt;
        store().setInt(first ? keys::SelectedLevel : keys::SelectedLevel1, at.level);
        rt.clock().setTimeScale(1.0f); // a fall in the previous run left it at 0
        startRace(first ? "LevelsScene" : "ImpossibleReradu");
        VehicleController* drive = VehicleController::findPlayer(rt);
        Autopilot* pilot = drive ? drive->object().get<Autopilot>() : nullptr;
        if (!pilot)
            return {};
        pilot->setEnabled(true);
        drive->takeInput(InputSource::Autopilot);
        RaceRun run;
        while (!run.finished && !run.fell &&
               GamePlayController::instance(rt)->timer < giveUpAfter) {
            frames(1);
            // Fetched again after the frame rather than kept across it. A false islevelComplete is
            // what counts as the finish here, despite the name.
            GamePlayController& live = *GamePlayController::instance(rt);
            run.finished = !live.islevelComplete;
            run.fell = shown(live.failPanel);
            run.time = live.timer;
        }
        return run;
    }
};

TEST_P(RaceSceneTable, TheAutopilotFinishesTheRealRaceWithTheSlowestAndTheFastestCar) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "eighty full races: run in the normal build only";
#endif
    const Level at = GetParam();
    const RaceRun car0 = race(at, TrackHarness::firstRunCar0());
    const RaceRun car9 = race(at, TrackHarness::upgradedCar9());
    // Stored before the checks, so a level that fails still appears in the printed table with its
    // time and outcome.
    table()[TrackLibrary::fileOf(at.mode, at.level).string()] = {car0, car9};
    EXPECT_TRUE(car0.finished) << "car 0 " << cell(car0);
    EXPECT_TRUE(car9.finished) << "car 9 " << cell(car9);
    // Each car is held to one side only: the slow one must not take too long, the fast one must
    // not finish implausibly early. A run that gives up at 150 s breaks the first limit as well.
    EXPECT_LE(car0.time, slowestAllowed) << "car 0";
    EXPECT_GE(car9.time, quickestCar9) << "car 9";
}

// All Stunt levels come first, then all Impossible ones. With 20 levels per mode, test index 23 is
// Impossible level 3.
std::vector<Level> everyLevel() {
    std::vector<Level> all;
    for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
        for (int level = 0; level < TrackLibrary::levelsPerMode; ++level)
            all.push_back({mode, level});
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RaceSceneTable, testing::ValuesIn(everyLevel()));

} // namespace
} // namespace rr::test
