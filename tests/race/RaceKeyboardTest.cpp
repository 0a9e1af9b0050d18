#include "RaceSceneFixture.h"
#include "platform/input/DeviceDriving.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

using RaceKeyboard = RaceSceneFixture;

// The keyboard reaches the real race screen's controls by their names: nothing
// while the intro hides them, the car's throttle once they are shown.
TEST_F(RaceKeyboard, KeysDriveTheRealRaceOnceTheIntroHasShownTheControls) {
    store().setInt("TutStates", 17); // the tutorial is done
    // Car 0's first-run tuning, as the splash seeds it.
    store().setInt("speed0", 100);
    store().setInt("accel0", 20000);
    store().setFloat("steering0", 32.0f);
    startRace();
    DeviceDriving devices;
    DeviceDriving::Wish flatOut;
    flatOut.throttle = true;
    auto drive = [&](const DeviceDriving::Wish& wish, int count) {
        for (int i = 0; i < count; ++i) {
            devices.apply(rt, wish, frameSeconds);
            frames(1);
        }
    };
    drive(flatOut, 30);
    VehicleController* car = VehicleController::findPlayer(rt);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->input.throttle, 0.0f) << "the intro hides the controls";

    runFor(4.0f);
    drive(flatOut, 90);
    EXPECT_EQ(car->input.throttle, 1.0f);
    EXPECT_GT(car->speed(), 10.0f);
}

} // namespace
} // namespace rr::test
