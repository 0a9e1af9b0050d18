/*
 * Drives the garage camera, its angle clamp and the turntable rotator through whole runtime frames
 * and judges them by the yaw the car or table ends up with. The fixture's scene builder hands the
 * car and the camera script back to the tests through its pointers. Input follows one path: a
 * pointer event, a latch, then a frame in which the script reads it. Tests that measure a drag
 * first run twenty frames, because the script is not available from the start.
 */
#include "garage/CameraMove.h"
#include "garage/GarageRotator.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace rr {
namespace {

constexpr float frameTime = 1.0f / 60.0f;

// Turns the +Z axis by the object's rotation and takes atan2(x, z), so 0 faces +Z and 90 faces +X.
// The result lies between -180 and 180, so plain subtraction of two yaws holds only while the turn
// does not cross that seam; here 15 goes to -20.
float yawOf(const SceneObject& o) {
    const glm::vec3 f = o.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

struct GarageCamera : ::testing::Test {
    Runtime rt;
    PointerInput pointer;
    CameraMove* move = nullptr;
    SceneObject* car = nullptr;

    GarageCamera() {
        rt.provide<PointerInput>(&pointer);
        rt.catalogue().add("Garage", [this](Scene& s) {
            car = &s.create("Car");
            SceneObject& view = s.create("View");
            view.add<Camera>();
            move = &view.add<CameraMove>();
            move->target = car;
        });
        rt.startWith("Garage");
    }
    // One frame with the pointer state latched just before it, as the window does.
    void frame() {
        pointer.latch();
        rt.frame(frameTime);
    }
    // Each pointer event gets its own frame, so press, move and release are seen as separate
    // phases. Only the second frame carries the distance dx; the release repeats the same position
    // and adds none, and the last frame runs with no finger down.
    void drag(float dx) {
        pointer.press(7, {600, 300});
        frame();
        pointer.move(7, {600 + dx, 300});
        frame();
        pointer.release(7, {600 + dx, 300});
        frame();
        frame();
    }
};

TEST_F(GarageCamera, BecomesReadyAfterAWhileFacingFifteenDegrees) {
    EXPECT_EQ(CameraMove::instance(rt), nullptr);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(CameraMove::instance(rt), move);
    // The script's x and the car's yaw have opposite signs: x = -15 leaves the car at +15.
    EXPECT_FLOAT_EQ(move->x, -15.0f);
    EXPECT_NEAR(yawOf(*car), 15.0f, 1e-3f);
}

TEST_F(GarageCamera, ATenPixelDragTurnsTheCarByMinus35Degrees) {
    for (int i = 0; i < 20; ++i)
        frame();
    const float before = yawOf(*car);
    drag(10.0f);
    // That is -3.5 degrees per pixel: 10 pixels to the right take the yaw from 15 to -20.
    EXPECT_NEAR(yawOf(*car) - before, -35.0f, 1e-3f);
}

TEST_F(GarageCamera, OnlyAMovingFingerTurnsAndOnlyWhileDraggingIsAllowed) {
    for (int i = 0; i < 20; ++i)
        frame();
    const float before = yawOf(*car);
    pointer.press(3, {100, 100});
    frame(); // began
    frame(); // stationary
    pointer.release(3, {100, 100});
    frame(); // ended
    EXPECT_NEAR(yawOf(*car), before, 1e-4f);
    move->canDrag = false;
    drag(40.0f);
    EXPECT_NEAR(yawOf(*car), before, 1e-4f);
}

TEST_F(GarageCamera, OutsideTheGarageTheTargetIsThePlayersCar) {
    rt.catalogue().add("Race", [this](Scene& s) {
        car = &s.create("PlayerCar");
        car->setTag("Player");
        SceneObject& view = s.create("View");
        view.add<Camera>();
        move = &view.add<CameraMove>();
        move->isGarage = false;
    });
    rt.loadScene("Race");
    for (int i = 0; i < 20; ++i)
        frame();
    // No target was assigned in this scene, so the script has to have found the tagged car by
    // itself.
    EXPECT_EQ(move->target.get(), car);
}

TEST(CameraMoveClamp, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    // One full turn is added or taken off before the limits apply: 400 becomes 40, and 500 becomes
    // 140 although its maximum is 400. -100 and 200 are less than a full turn, so they are not
    // wrapped and stop at -90 and 140.
    const Case cases[] = {{-400, -90, 140, -40}, {400, -90, 140, 40},  {500, -90, 400, 140},
                          {-100, -90, 140, -90}, {200, -90, 140, 140}, {30, -90, 140, 30}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraMove::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST(GarageRotatorTest, TurnsByItsStepEachFrameWhateverTheFrameTime) {
    Runtime rt;
    GarageRotator* rotator = nullptr;
    rt.catalogue().add("S", [&](Scene& s) { rotator = &s.create("Table").add<GarageRotator>(); });
    rt.startWith("S");
    rotator->speed = 2.0f;
    rt.frame(1.0f / 60.0f);
    rt.frame(0.1f);
    rt.frame(0.001f);
    // Three frames of 2 degrees give 6, although the frame times differ a hundredfold.
    EXPECT_NEAR(yawOf(rotator->object()), 6.0f, 1e-3f);
}

} // namespace
} // namespace rr
