#include "content/BrakeLights.h"
#include "content/CarModels.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/content/CarTestTrack.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace rr::test {
namespace {

const Mesh& bodyOf(Runtime& rt, int index) {
    rt.beginBuild();
    SceneObject& car = rt.activeScene().create("Car");
    CarModels::build(car, index, CarModels::Use::Showroom);
    rt.endBuild();
    return *CarModels::paintedBody(car)->get<MeshRenderer>()->mesh;
}

// The car seen from the side, as a player tells one from another: the top of the body in
// twelve slices along it, as shares of its length, and how long it is for its height.
std::vector<float> silhouette(const Mesh& body) {
    const glm::vec3 low = body.boundsMin();
    const glm::vec3 high = body.boundsMax();
    const float length = high.z - low.z;
    std::array<float, 12> tops{};
    tops.fill(low.y);
    for (const glm::vec3& p : body.positions) {
        const auto slice = std::min<std::size_t>(
            static_cast<std::size_t>((p.z - low.z) / length * tops.size()), tops.size() - 1);
        tops[slice] = std::max(tops[slice], p.y);
    }
    std::vector<float> shape;
    for (float top : tops)
        shape.push_back((top - low.y) / length);
    shape.push_back((high.x - low.x) / length);
    return shape;
}

TEST(CarLooks, EveryCarHasItsOwnSilhouette) {
    Runtime rt;
    std::vector<std::vector<float>> shapes;
    for (int i = 0; i < CarModels::count; ++i)
        shapes.push_back(silhouette(bodyOf(rt, i)));
    for (int a = 0; a < CarModels::count; ++a)
        for (int b = a + 1; b < CarModels::count; ++b) {
            float apart = 0.0f;
            for (std::size_t k = 0; k < shapes[a].size(); ++k)
                apart = std::max(apart, std::abs(shapes[a][k] - shapes[b][k]));
            // Two cars alike in no slice of their outline closer than 2% of their length.
            EXPECT_GT(apart, 0.02f) << CarModels::name(a) << " and " << CarModels::name(b);
        }
}

// A face wound the wrong way is culled where it should show. Every face must wind as its
// normals point, and both sides of a body or a wheel must be mirror images, normals and all:
// a piece turned inside out on one side shows up here.
void expectWoundAsItFacesAndMirrored(const Mesh& m) {
    ASSERT_TRUE(m.valid());
    int wrongWay = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]];
        const glm::vec3 face =
            glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
        wrongWay += glm::dot(face, m.normals[m.indices[t]]) > 0.0f ? 0 : 1;
    }
    EXPECT_EQ(wrongWay, 0);
    int unmatched = 0;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p{-m.positions[i].x, m.positions[i].y, m.positions[i].z};
        const glm::vec3 n{-m.normals[i].x, m.normals[i].y, m.normals[i].z};
        bool found = false;
        for (std::size_t j = 0; j < m.positions.size() && !found; ++j)
            found =
                glm::length(m.positions[j] - p) < 2e-3f && glm::length(m.normals[j] - n) < 2e-2f;
        unmatched += found ? 0 : 1;
    }
    EXPECT_EQ(unmatched, 0);
}

TEST(CarLooks, BodiesAndWheelsFaceOutwardAndMirrorSideToSide) {
    Runtime rt;
    for (int i = 0; i < CarModels::count; ++i) {
        SCOPED_TRACE(std::string(CarModels::name(i)));
        expectWoundAsItFacesAndMirrored(bodyOf(rt, i));
        rt.beginBuild();
        SceneObject& car = rt.activeScene().create("Car");
        CarModels::build(car, i, CarModels::Use::Showroom);
        rt.endBuild();
        expectWoundAsItFacesAndMirrored(*car.findChild("WheelFL")->get<MeshRenderer>()->mesh);
    }
}

TEST(CarLooks, TailLampsBrightenWhileTheBrakesHold) {
    CarTestTrack t(2);
    BrakeLights* lights = t.car->get<BrakeLights>();
    ASSERT_NE(lights, nullptr);
    Material* lamps = CarModels::paintedBody(*t.car)->get<MeshRenderer>()->material(4);
    ASSERT_NE(lamps, nullptr);
    ASSERT_EQ(lamps->name, "TailLight");

    t.drive->input.throttle = 1.0f;
    t.run(2.0f);
    EXPECT_FALSE(lights->lit());
    EXPECT_EQ(lamps->color, BrakeLights::dim);

    t.drive->input.throttle = 0.0f;
    t.drive->input.brake = 1.0f;
    t.frame();
    EXPECT_TRUE(lights->lit());
    EXPECT_EQ(lamps->color, BrakeLights::bright);

    // Stopped, the held brake pedal shifts into reverse and drives backwards: not braking.
    t.runUntil([&] { return t.drive->reversing(); }, 10.0f);
    ASSERT_TRUE(t.drive->reversing());
    t.run(2.0f);
    ASSERT_LT(t.drive->speed(), -5.0f);
    EXPECT_FALSE(lights->lit());
    // Going backwards, the throttle is the brake.
    t.drive->input.brake = 0.0f;
    t.drive->input.throttle = 0.5f;
    t.frame();
    ASSERT_TRUE(t.drive->reversing());
    EXPECT_TRUE(lights->lit());

    // A controller holding the car (the countdown, a finish) holds its brakes, lamps lit; a
    // showroom car has no controller and keeps them dim.
    t.drive->setEnabled(false);
    t.frame();
    EXPECT_TRUE(lights->lit());
    Runtime rt;
    rt.beginBuild();
    SceneObject& shown = rt.activeScene().create("Shown");
    CarModels::build(shown, 2, CarModels::Use::Showroom);
    rt.endBuild();
    EXPECT_EQ(shown.get<BrakeLights>(), nullptr);
    EXPECT_EQ(CarModels::paintedBody(shown)->get<MeshRenderer>()->material(4)->color,
              BrakeLights::dim);
}

} // namespace
} // namespace rr::test
