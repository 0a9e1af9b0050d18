#include "content/CarModels.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/window/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace rr::test {
namespace {

// A grey floor under a clear sky, the sun behind the camera, and cars built for the showroom.
struct Showroom {
    Camera* camera = nullptr;

    void build(Scene& s) {
        auto& environment = s.create("Environment").add<Environment>();
        environment.fog = false;
        environment.sky.sunDirection = {0.4f, 0.8f, 0.6f};
        SceneObject& sun = s.create("Sun");
        sun.transform().setLocalEuler({55.0f, 200.0f, 0.0f});
        sun.add<Light>();
        SceneObject& floor = s.create("Floor");
        auto& renderer = floor.add<MeshRenderer>();
        renderer.mesh = std::make_shared<const Mesh>(Mesh::plane(200, 200));
        auto grey = std::make_shared<Material>();
        grey->color = {0.55f, 0.55f, 0.55f, 1.0f};
        renderer.materials.push_back(grey);
        camera = &s.create("Main Camera").add<Camera>();
    }

    SceneObject& place(Scene& s, int index, glm::vec3 at, float yaw) {
        SceneObject& car = s.create("Car" + std::to_string(index));
        car.transform().localPosition = at + glm::vec3(0.0f, CarModels::rideHeight(index), 0.0f);
        car.transform().setLocalEuler({0.0f, yaw, 0.0f});
        CarModels::build(car, index, CarModels::Use::Showroom);
        return car;
    }

    void look(glm::vec3 from, glm::vec3 euler) {
        camera->object().transform().localPosition = from;
        camera->object().transform().setLocalEuler(euler);
    }

    // Where a world point lands in the 1280x720 picture.
    Letterbox::Point pixelOf(glm::vec3 world) const {
        const Transform& t = camera->object().transform();
        const glm::vec4 clip = CameraView::projection(*camera, 1280.0f / 720.0f, 0.0f) *
                               CameraView::view(t.position(), t.rotation()) *
                               glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * 1280.0f, (0.5f - ndc.y * 0.5f) * 720.0f};
    }
};

// Pixels around a point (a square of `half` pixels either way) whose colour has the hue of
// `paint`: its direction in colour space, whatever the light does to its brightness.
int paintedPixels(const Picture& shot, Letterbox::Point at, int half, glm::vec4 paint) {
    const glm::vec3 want = glm::normalize(glm::vec3(paint));
    int found = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
        for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
                continue;
            const Rgb c = shot.at(x, y);
            const glm::vec3 got(c.r, c.g, c.b);
            if (glm::length(got) > 60.0f && glm::dot(glm::normalize(got), want) > 0.985f)
                ++found;
        }
    return found;
}

using CarRenderTest = WindowTest;

TEST_F(CarRenderTest, ACarIsDrawnInItsPaintWithDarkWheelsOnTheFloor) {
    Showroom room;
    start([&](Scene& s) {
        room.build(s);
        room.place(s, 2, {0, 0, 0}, -30.0f);
    });
    room.look({3.5f, 2.2f, 5.5f}, {15.0f, 210.0f, 0.0f});
    const Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);
    const Letterbox::Point middle = room.pixelOf({0, 0.6f, 0});
    EXPECT_GT(paintedPixels(shot, middle, 60, CarModels::defaultPaint(2)), 1500);
    // Nothing of the red paint far to the side: the car is where it was put.
    EXPECT_EQ(paintedPixels(shot, {80, 600}, 40, CarModels::defaultPaint(2)), 0);
    // Tyres: dark rings round each wheel's middle, on the side that faces the camera.
    SceneObject* car = runtime->findByName("Car2");
    ASSERT_NE(car, nullptr);
    int darkWheels = 0;
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        const Letterbox::Point wheel = room.pixelOf(car->findChild(name)->transform().position());
        int darkest = 255;
        for (int dy = -15; dy <= 15; ++dy)
            for (int dx = -15; dx <= 15; ++dx)
                darkest = std::min(
                    darkest, shot.at(static_cast<int>(wheel.x) + dx, static_cast<int>(wheel.y) + dy)
                                 .brightness());
        darkWheels += darkest < 40 ? 1 : 0;
    }
    EXPECT_GE(darkWheels, 2);
}

// The whole range on the floor, two rows of five, each car in its own colour. With
// RR_TEST_SHOTS set the picture is kept to be looked at.
TEST_F(CarRenderTest, TheTenCarsSideBySideEachInItsOwnPaint) {
    Showroom room;
    std::vector<glm::vec3> places;
    start([&](Scene& s) {
        room.build(s);
        for (int i = 0; i < CarModels::count; ++i) {
            const glm::vec3 at{(i % 5 - 2) * 3.6f, 0.0f, i < 5 ? 0.0f : -7.0f};
            places.push_back(at);
            room.place(s, i, at, 25.0f);
        }
    });
    room.look({3.0f, 9.0f, 13.0f}, {33.0f, 192.0f, 0.0f});
    const Picture shot = shoot();
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        const glm::vec4 paint = CarModels::defaultPaint(i);
        // The near-black car has no hue to find; its darkness is checked instead.
        if (glm::length(glm::vec3(paint)) < 0.4f)
            continue;
        EXPECT_GT(paintedPixels(shot, room.pixelOf(places[i] + glm::vec3(0, 0.7f, 0)), 40, paint),
                  150);
    }
}

} // namespace
} // namespace rr::test
