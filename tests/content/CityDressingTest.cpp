/*
 * Checks where CityDressing puts street props and road paint. Two cities feed the tests: the
 * shipped one, read from its data file, and a small hand-made crossroads whose right answers can
 * be worked out by hand. CityDressing::of turns a layout into lists of props and stripes, and most
 * checks are plain geometry on those lists. The last test builds the shipped city in a Runtime and
 * drives a car, to show that a parked car is solid there too. Plan points are 2D: their y is the
 * world's z.
 */
#include "content/CityDressing.h"
#include "content/CarModels.h"
#include "content/CityBuilder.h"
#include "content/CityReader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rr {
namespace {

// The file is read on the first call and the same layout is handed out after that, so references
// and pointers to it stay good across tests.
const CityLayout& shipped() {
    static const CityLayout city = CityReader::read(std::string(RR_SOURCE_DIR) + "/data/city.json");
    return city;
}

// The plaza is an upright rectangle, so half its size on each axis is enough. A point exactly on
// the rim counts as outside.
bool inPlaza(const CityLayout& city, const glm::vec2& p) {
    const glm::vec2 d = glm::abs(p - city.plaza.center);
    return d.x < 0.5f * city.plaza.size.x && d.y < 0.5f * city.plaza.size.y;
}

// A cross of two streets with one building in its north-east corner, a ramp to the south-west
// and a gift on the west arm: small enough to know where everything must go.
CityLayout crossroads() {
    CityLayout c;
    c.halfExtent = {100.0f, 100.0f};
    // Both streets are 14 wide, so the road ends 7 from each axis. The expected numbers in the
    // junction test rest on this.
    c.streets = {{{-80.0f, 0.0f}, {80.0f, 0.0f}, 14.0f}, {{0.0f, -80.0f}, {0.0f, 80.0f}, 14.0f}};
    // The building spans 11 to 41 on both axes, which leaves a strip 4 wide between it and the
    // road.
    c.blocks = {{{26.0f, 26.0f}, {30.0f, 30.0f}, 12.0f, glm::vec3(0.7f)}};
    c.ramps = {{{-30.0f, -30.0f}, 0.0f, {6.0f, 1.5f, 10.0f}}};
    c.plaza = {{200.0f, 200.0f}, {1.0f, 1.0f}}; // out of the way
    for (auto& g : c.giftPlaces)
        g = {{-50.0f, 0.0f}, 90.0f};
    for (auto& car : c.carPlaces)
        car.position = {90.0f, 90.0f};
    return c;
}

// The props of every kind, by name.
std::vector<std::pair<const char*, const std::vector<CityDressing::Prop>*>>
kinds(const CityDressing& d) {
    // The pairs point into the dressing passed in, so it must outlive the result; a temporary
    // would leave them dangling.
    return {{"light", &d.lights},
            {"parked car", &d.parkedCars},
            {"bench", &d.benches},
            {"bin", &d.bins}};
}

TEST(CityDressing, NoPropStandsOnALaneInABuildingOnThePlazaOrOutsideTheWalls) {
    const CityLayout small = crossroads();
    for (const CityLayout* city : std::vector<const CityLayout*>{&shipped(), &small}) {
        const CityDressing d = CityDressing::of(*city);
        for (const auto& [kind, props] : kinds(d)) {
            EXPECT_FALSE(props->empty()) << kind;
            for (const CityDressing::Prop& p : *props)
                for (const glm::vec2& c : CityDressing::footprint(p)) {
                    const std::string at = std::string(kind) + " at (" +
                                           std::to_string(p.position.x) + ", " +
                                           std::to_string(p.position.y) + ")";
                    // The corners of the footprint are tested, not just the middle, so a prop that
                    // merely pokes into a lane fails too.
                    ASSERT_FALSE(CityDressing::onLane(*city, c)) << at;
                    ASSERT_FALSE(city->inBuilding(c)) << at;
                    ASSERT_FALSE(inPlaza(*city, c)) << at;
                    ASSERT_TRUE(city->inside(c)) << at;
                    for (const CityLayout::Place& g : city->giftPlaces)
                        ASSERT_GT(glm::length(c - g.position), 6.0f) << at << " by a gift place";
                    // A circle of half the ramp's length keeps clear whichever way the ramp is
                    // turned: for a length of 10, nothing within 5 of its middle.
                    for (const CityLayout::Ramp& r : city->ramps)
                        ASSERT_GT(glm::length(c - r.position), 0.5f * r.size.z) << at;
                }
        }
        // Parked cars stand on the road's own width, in the strip beside the lanes.
        for (const CityDressing::Prop& p : d.parkedCars)
            EXPECT_TRUE(CityDressing::onStreet(*city, p.position));
        // Benches and bins stand on pavements: only beside a building.
        for (const CityDressing::Prop& p : d.benches)
            EXPECT_FALSE(CityDressing::onStreet(*city, p.position));
    }
}

TEST(CityDressing, LightsStandAlongEveryStreetAtItsKerbs) {
    const CityLayout& city = shipped();
    const CityDressing d = CityDressing::of(city);
    for (const CityLayout::Street& s : city.streets) {
        const glm::vec2 dir = glm::normalize(s.to - s.from);
        // The street's direction turned a quarter: a street running along (0, 1) gives (1, 0). The
        // offset is taken without its sign, so a light at either kerb will do.
        const glm::vec2 side(dir.y, -dir.x);
        const float length = glm::length(s.to - s.from);
        for (float along = 10.0f; along < length - 10.0f; along += 5.0f) {
            const glm::vec2 p = s.from + dir * along;
            if (inPlaza(city, p))
                continue;
            bool lit = false;
            for (const CityDressing::Prop& light : d.lights) {
                const glm::vec2 rel = light.position - p;
                const float offset = std::abs(glm::dot(rel, side));
                // Near enough along the street, and at most 2 beyond the kerb: beside a street 14
                // wide, between 7 and 9 from the centre line.
                lit |= std::abs(glm::dot(rel, dir)) < CityDressing::lightSpacing &&
                       offset > 0.5f * s.width && offset < 0.5f * s.width + 2.0f;
            }
            ASSERT_TRUE(lit) << "no street light near (" << p.x << ", " << p.y << ")";
        }
    }
    // Each lamp reaches out over its own street, not over the buildings.
    for (const CityDressing::Prop& light : d.lights) {
        const float h = glm::radians(light.heading);
        // Heading 0 looks along +y and 90 along +x. A post 8 from the centre line of a street 14
        // wide, turned to face it, gives a point 6 from that line, which is on the road.
        const glm::vec2 lamp = light.position + 2.0f * glm::vec2(std::sin(h), std::cos(h));
        EXPECT_TRUE(CityDressing::onStreet(city, lamp))
            << "light at (" << light.position.x << ", " << light.position.y << ")";
    }
}

TEST(CityDressing, EveryJunctionHasItsCrossingsAndTheCentreLineStopsShortOfThem) {
    const CityLayout city = crossroads();
    const CityDressing d = CityDressing::of(city);
    // Four arms meet in the middle: a zebra on each, none at the dead ends.
    int arms[4] = {};
    for (const CityDressing::Stripe& z : d.zebras) {
        // On an arm the larger coordinate is the distance out from the junction, while the smaller
        // is the place across the road.
        const float r = std::max(std::abs(z.middle.x), std::abs(z.middle.y));
        ASSERT_GT(r, 7.0f) << "a crossing inside the junction";
        ASSERT_LT(r, 12.0f) << "a crossing away from the junction (a dead end has none)";
        // Arms 0 to 3 are east, west, north and south.
        const int arm = std::abs(z.middle.x) > std::abs(z.middle.y) ? (z.middle.x > 0 ? 0 : 1)
                                                                    : (z.middle.y > 0 ? 2 : 3);
        ++arms[arm];
    }
    for (int arm : arms)
        EXPECT_GE(arm, 10) << "bars across both lanes";
    // Opposite arms belong to the same street, so they must carry equally many bars.
    EXPECT_EQ(arms[0], arms[1]);
    EXPECT_EQ(arms[2], arms[3]);
    // Centre dashes run down the middle and never across the other street.
    ASSERT_FALSE(d.centreLines.empty());
    for (const CityDressing::Stripe& dash : d.centreLines) {
        EXPECT_TRUE(dash.middle.x == 0.0f || dash.middle.y == 0.0f);
        const glm::vec2 ends[] = {dash.middle - dash.along * (0.5f * dash.length),
                                  dash.middle + dash.along * (0.5f * dash.length)};
        // Both ends of a dash must lie more than 10 out: 7 for the half width of the crossing
        // street and 3 more for the zebra.
        for (const glm::vec2& e : ends)
            EXPECT_GT(std::max(std::abs(e.x), std::abs(e.y)), 7.0f + 3.0f);
    }
    // Here the smaller coordinate is the distance from the street's own centre line.
    for (const CityDressing::Stripe& edge : d.edgeLines)
        EXPECT_NEAR(std::min(std::abs(edge.middle.x), std::abs(edge.middle.y)),
                    CityDressing::laneWidth, 1e-4f);
}

// Parked cars are solid: a car driven at one from behind stops against it.
TEST(CityDressing, ACarDrivenIntoAParkedCarStopsAgainstIt) {
    const CityLayout& city = shipped();
    const CityDressing d = CityDressing::of(city);
    const CityDressing::Prop* target = nullptr;
    for (const CityDressing::Prop& p : d.parkedCars) {
        if (std::abs(std::abs(p.heading) - 0.0f) > 0.5f)
            continue; // one facing north, so the run-up lies south of it
        bool clearBehind = true;
        // Another parked car in the same row, up to 20 to the south, would be hit first. The
        // run-up starts 14 back, inside that stretch.
        for (const CityDressing::Prop& q : d.parkedCars)
            clearBehind &= !(&q != &p && std::abs(q.position.x - p.position.x) < 1.0f &&
                             q.position.y < p.position.y && q.position.y > p.position.y - 20.0f);
        if (clearBehind) {
            target = &p;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    Runtime rt;
    PhysicsWorld::of(rt);
    rt.beginBuild();
    CityBuilder::build(rt.activeScene().create("City"), city);
    SceneObject& car = rt.activeScene().create("Car");
    car.setTag(VehicleController::playerTag);
    CarModels::build(car, 4, CarModels::Use::Race);
    rt.endBuild();
    // Starts 14 south of the target, facing it, and a little above ride height so that the car
    // settles onto its wheels.
    car.get<RigidBody>()->teleport(
        {target->position.x, CarModels::rideHeight(4) + 0.2f, target->position.y - 14.0f},
        CityBuilder::facing(0.0f));
    VehicleController& drive = *car.get<VehicleController>();
    drive.topSpeed = 60.0f;
    drive.engineTorque = 20000.0f;
    drive.takeInput(InputSource::Script);
    drive.input.throttle = 1.0f;
    // Keeps the furthest point reached, not the last one, so rolling back after the impact cannot
    // hide a car that went through. The low start lets any real z replace it, negative ones
    // included.
    float farthest = -1e9f;
    for (int i = 0; i < 60 * 4; ++i) {
        rt.frame(1.0f / 60.0f);
        farthest = std::max(farthest, car.transform().position().z);
    }
    // From 14 behind, the car must have gained more than 6, so one that never moved fails here.
    EXPECT_GT(farthest, target->position.y - 8.0f) << "it drove up to the parked car";
    // The positions are those of the cars' middles, so the gap left between them is about the
    // cars' lengths.
    EXPECT_LT(farthest, target->position.y - 2.0f) << "and stopped at its tail";
}

} // namespace
} // namespace rr
