/*
 * Builds the game's cars in a runtime, for the showroom and for the race, and checks the parts,
 * physics, paint and sizes that come out. The tests go through built(), which makes one car in the
 * active scene, and compare what they find on it with the values CarModels gives for the same
 * index. Most loop over the full range, so a new car is tested as soon as count grows. No frames
 * are run, so this covers how cars are put together and not how they drive.
 */
#include "content/CarModels.h"
#include "platform/app/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace rr {
namespace {

// The car is created and filled between beginBuild and endBuild, so callers get it once the build
// is closed. Every car is named Car, so tests that make several tell them apart by the returned
// reference, which belongs to the runtime's scene.
SceneObject& built(Runtime& rt, int index, CarModels::Use use) {
    rt.beginBuild();
    SceneObject& car = rt.activeScene().create("Car");
    CarModels::build(car, index, use);
    rt.endBuild();
    return car;
}

TEST(CarModels, EveryCarBuildsForTheShowroomWithoutPhysicsAndForTheRaceWithIt) {
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        Runtime rt;
        // A showroom car has nothing to simulate: no body, controller or collider may be on it.
        SceneObject& show = built(rt, i, CarModels::Use::Showroom);
        EXPECT_EQ(show.get<RigidBody>(), nullptr);
        EXPECT_EQ(show.get<VehicleController>(), nullptr);
        EXPECT_EQ(show.get<BoxCollider>(), nullptr);
        for (const char* part : {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            SceneObject* child = show.findChild(part);
            // ASSERT rather than EXPECT, since the next lines use the pointer.
            ASSERT_NE(child, nullptr) << part;
            ASSERT_NE(child->get<MeshRenderer>(), nullptr) << part;
            EXPECT_TRUE(child->get<MeshRenderer>()->mesh->valid()) << part;
        }

        SceneObject& race = built(rt, i, CarModels::Use::Race);
        ASSERT_NE(race.get<BoxCollider>(), nullptr);
        ASSERT_NE(race.get<RigidBody>(), nullptr);
        EXPECT_FLOAT_EQ(race.get<RigidBody>()->mass(), CarModels::mass(i));
        VehicleController* drive = race.get<VehicleController>();
        ASSERT_NE(drive, nullptr);
        ASSERT_EQ(drive->setup.wheels.size(), 4u);
        // Each wheel shows on its own child, and the mounts sit inside the solid body's lower
        // half, where the suspension rays start.
        const BoxCollider& solid = *race.get<BoxCollider>();
        // The size is the full extent, so the limits below use half of it. A box 1 high centred at
        // 0.5 would want its mounts between 0 and 0.5.
        const glm::vec3 box = solid.size;
        for (const auto& wheel : drive->setup.wheels) {
            ASSERT_NE(wheel.visual.get(), nullptr);
            EXPECT_EQ(wheel.visual->parent(), &race);
            EXPECT_LT(wheel.mount.y, solid.center.y);
            EXPECT_GT(wheel.mount.y, solid.center.y - box.y * 0.5f);
            EXPECT_LT(std::abs(wheel.mount.x), box.x * 0.5f);
        }
        // The axles must be more than half the body's length apart.
        EXPECT_GT(drive->setup.wheelbase(), 0.5f * box.z);
        EXPECT_FLOAT_EQ(drive->setup.cameraDistance, CarModels::camera(i).x);
        // The autopilot is there for scripts and the demo, but the player drives first.
        ASSERT_NE(race.get<Autopilot>(), nullptr);
        EXPECT_FALSE(race.get<Autopilot>()->enabled());
        // The game's tuning is left to the race: the package's first-run values stand.
        EXPECT_FLOAT_EQ(drive->topSpeed, VehicleController().topSpeed);
    }
}

TEST(CarModels, TheDefaultPaintIsTheBodyPaintAndEveryCopyHasItsOwn) {
    Runtime rt;
    // A set drops duplicates, so it ends up with count entries only if no two cars share a colour.
    // Vectors are used because they can be ordered, which glm's vector types cannot.
    std::set<std::vector<float>> paints;
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        SceneObject& a = built(rt, i, CarModels::Use::Showroom);
        // The same model built for both uses, side by side in one runtime: a material shared
        // between them would show when one is repainted.
        SceneObject& b = built(rt, i, CarModels::Use::Race);
        SceneObject* bodyA = CarModels::paintedBody(a);
        SceneObject* bodyB = CarModels::paintedBody(b);
        ASSERT_NE(bodyA, nullptr);
        ASSERT_NE(bodyB, nullptr);
        EXPECT_EQ(bodyA->name(), "Body");
        Material* paint = bodyA->get<MeshRenderer>()->material(0);
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->color, CarModels::defaultPaint(i));
        // Repainting one car leaves the other in its colour.
        paint->color = {0.0f, 1.0f, 0.0f, 1.0f};
        EXPECT_EQ(bodyB->get<MeshRenderer>()->material(0)->color, CarModels::defaultPaint(i));
        // Taken from the table and not from the material, which is green by now.
        const glm::vec4 c = CarModels::defaultPaint(i);
        paints.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(paints.size(), static_cast<std::size_t>(CarModels::count));
    SceneObject& empty = rt.activeScene().create("Empty");
    // An object without a painted body gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(CarModels::paintedBody(empty), nullptr);
}

// The range climbs: later cars are longer and lower, on bigger wheels, than the city car.
TEST(CarModels, TheRangeRunsFromTheCityCarToTheSupercar) {
    Runtime rt;
    SceneObject& city = built(rt, 0, CarModels::Use::Race);
    SceneObject& super = built(rt, CarModels::count - 1, CarModels::Use::Race);
    const glm::vec3 small = city.get<BoxCollider>()->size;
    const glm::vec3 big = super.get<BoxCollider>()->size;
    EXPECT_LT(small.z, big.z);
    EXPECT_LT(small.x, big.x);
    EXPECT_GT(small.y, big.y);
    // Index 9 is the same car as count - 1 only while count is 10.
    EXPECT_LT(CarModels::setup(0).wheelRadius, CarModels::setup(9).wheelRadius);
    // As with the paints, the set reaches count only if all names differ.
    std::set<std::string> names;
    for (int i = 0; i < CarModels::count; ++i)
        names.insert(std::string(CarModels::name(i)));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(CarModels::count));
}

// A stored choice that is out of range (a damaged store) still shows a car: the nearest one,
// with a line in the log.
TEST(CarModels, AnIndexOutOfRangeBuildsTheNearestCarAndSaysSo) {
    std::vector<std::string> lines;
    // The line is copied into a string, since a view need not stay valid after the call.
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Runtime rt;
    SceneObject& low = built(rt, -3, CarModels::Use::Race);
    SceneObject& high = built(rt, 42, CarModels::Use::Showroom);
    // The sink refers to the local list, so it is removed before any ASSERT can leave the test. It
    // also keeps the defaultPaint(-1) call below out of the count.
    Log::setSink({});
    // -3 is below the range and gives car 0; 42 is above it and gives the last car.
    EXPECT_FLOAT_EQ(low.get<RigidBody>()->mass(), CarModels::mass(0));
    EXPECT_EQ(CarModels::paintedBody(high)->get<MeshRenderer>()->material(0)->color,
              CarModels::defaultPaint(CarModels::count - 1));
    EXPECT_EQ(CarModels::defaultPaint(-1), CarModels::defaultPaint(0));
    // One line for each build, in build order, each naming the index that was asked for.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("-3"), std::string::npos);
    EXPECT_NE(lines[1].find("42"), std::string::npos);
}

} // namespace
} // namespace rr
