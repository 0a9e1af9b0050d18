#include "content/TrackHarness.h"
#include "content/TrackReader.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace rr {
namespace {

// Slowed to 40 km/h by a slow-down zone, a car clears the gap that follows only on the nitro of
// the pickup before it; letting go of the button gives it its own top speed back.
std::shared_ptr<const Track> nitroGap(bool pickup) {
    const std::string nitro = pickup ? "true" : "false";
    return std::make_shared<const Track>(TrackReader::parse(R"({"name": "Nitro gap", "pieces": [
        {"type": "straight", "length": 30}, {"type": "slowdown", "length": 10},
        {"type": "straight", "length": 20, "nitro": )" + nitro + R"(},
        {"type": "straight", "length": 44}, {"type": "ramp", "length": 16, "rise": 1, "lip": true},
        {"type": "gap", "length": 16, "rise": -1}, {"type": "straight", "length": 60}]})",
                                                            "nitro-gap.json"));
}

TEST(TrackHarness, TheSlowDownZoneMakesTheGapOneForNitro) {
    for (bool pickup : {true, false}) {
        SCOPED_TRACE(pickup ? "with the pickup" : "without it");
        TrackHarness race(nitroGap(pickup), TrackHarness::firstRunCar0());
        float slowest = 1000.0f;
        float topAfterTheZone = 0.0f;
        while (!race.result().finished && !race.result().fell &&
               race.runtime().clock().time() < 40.0) {
            race.frame();
            if (race.runtime().findByName("TriggerExit") == nullptr) {
                topAfterTheZone = std::max(topAfterTheZone, race.controller().topSpeed);
                slowest = std::min(slowest, race.controller().topSpeed);
            }
        }
        EXPECT_EQ(slowest, 40.0f);
        EXPECT_EQ(race.result().pickups, pickup ? 1 : 0);
        EXPECT_EQ(race.result().finished, pickup);
        EXPECT_EQ(race.result().fell, !pickup);
        // On nitro the top speed is the car's nitro value; after it, its own again.
        EXPECT_EQ(topAfterTheZone, pickup ? 180.0f : 40.0f);
        if (pickup) {
            EXPECT_EQ(race.controller().topSpeed, 100.0f);
        }
    }
}

} // namespace
} // namespace rr
