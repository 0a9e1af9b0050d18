#include "content/CarModels.h"
#include "content/CityBuilder.h"
#include "content/CityReader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rr {
namespace {

// Read once, on the first call, and shared by the tests as const. If reading throws, the static
// stays unset and the next caller tries again.
const CityLayout& shipped() {
    static const CityLayout city = CityReader::read(std::string(RR_SOURCE_DIR) + "/data/city.json");
    return city;
}

// The second coordinate of a city position is the world's z, not its height.
glm::vec3 onGround(const glm::vec2& p) {
    return {p.x, 0.0f, p.y};
}

// The direction in which a car with this heading looks. Heading 0 is +z and 90 is +x, so a target
// with a smaller z lies behind a car at heading 0.
glm::vec3 facing(float heading) {
    return CityBuilder::facing(heading) * glm::vec3(0.0f, 0.0f, 1.0f);
}

// Within a car's half width of a building counts as in it.
bool touchesBuilding(const CityLayout& city, const glm::vec3& p) {
    // Each block is an upright box aligned with the axes, grown by 1 m on every side. A block 20 m
    // wide therefore counts up to 11 m from its centre.
    for (const CityLayout::Block& b : city.blocks) {
        const glm::vec2 d = glm::abs(glm::vec2(p.x, p.z) - b.center);
        if (d.x < 0.5f * b.size.x + 1.0f && d.y < 0.5f * b.size.y + 1.0f)
            return true;
    }
    return false;
}

TEST(CityStreets, EveryWayToAGiftKeepsClearOfTheBuildings) {
    const CityLayout& city = shipped();
    // Gift places are starts as well, since a car that has fetched one gift drives on from there
    // to the next.
    std::vector<CityLayout::Place> starts(city.carPlaces.begin(), city.carPlaces.end());
    starts.insert(starts.end(), city.giftPlaces.begin(), city.giftPlaces.end());
    for (const CityLayout::Place& from : starts)
        for (const CityLayout::Place& to : city.giftPlaces) {
            if (from.position == to.position)
                continue; // already there: nothing to drive
            const DrivingLine line = city.graph.line(onGround(from.position), onGround(to.position),
                                                     facing(from.heading));
            // Stops here on an empty line, because the next check reads its last point.
            ASSERT_FALSE(line.empty());
            EXPECT_LT(glm::length(line.points().back().position - onGround(to.position)), 0.01f);
            // Samples the line every metre. The last step can fall short of the end, which the
            // check above covers.
            for (float d = 0.0f; d <= line.length(); d += 1.0f) {
                const glm::vec3 p = line.pointAt(d);
                ASSERT_FALSE(touchesBuilding(city, p))
                    << "from (" << from.position.x << ", " << from.position.y << ") to ("
                    << to.position.x << ", " << to.position.y << ") at (" << p.x << ", " << p.z
                    << ")";
                ASSERT_TRUE(city.inside({p.x, p.z}));
            }
        }
}

TEST(CityStreets, ACarDrivingAlongAStreetSetsOffForwardsEvenToAGiftBehindIt) {
    const CityLayout& city = shipped();
    const struct {
        glm::vec2 from;
        float heading;
        glm::vec2 to;
    } cases[] = {
        {{0, 16}, 0, {60, -90}},      // the gift lies behind, down the same street
        {{0, 16}, 0, {0, -40}},       // on the same street, behind
        {{-120, 35}, 0, {0, 16}},     // just past the gift place, heading on
        {{60, -90}, 180, {-120, 30}}, // heading south, the gift to the north-west
    };
    for (const auto& c : cases) {
        // The third argument is the direction the car faces. Without it the shortest way could
        // begin with a turn on the spot.
        const std::vector<glm::vec3> way =
            city.graph.route(onGround(c.from), onGround(c.to), facing(c.heading));
        ASSERT_GE(way.size(), 2u);
        // It sets off the way the car faces and never turns straight back on itself.
        EXPECT_GT(glm::dot(way[1] - way[0], facing(c.heading)), 0.0f)
            << "from (" << c.from.x << ", " << c.from.y << ")";
        // Compares each leg with the one before. The dot product of two unit vectors is the cosine
        // of the turn, and -0.5 is 120 degrees: a right-angled corner gives 0 and passes, turning
        // straight back gives -1 and fails. A leg of no length gives NaN, which fails as well.
        for (std::size_t i = 2; i < way.size(); ++i)
            EXPECT_GT(glm::dot(glm::normalize(way[i] - way[i - 1]),
                               glm::normalize(way[i - 1] - way[i - 2])),
                      -0.5f)
                << "from (" << c.from.x << ", " << c.from.y << ") turns back at step " << i;
    }
}

TEST(CityStreets, ALinkLessGraphDrivesStraightAndAShortcutIsTaken) {
    // With no streets to follow, the route is just the start and the goal.
    StreetGraph empty;
    EXPECT_EQ(empty.route({0, 0, 0}, {10, 0, 0}).size(), 2u);

    // A square with one long way round: the route takes the short side.
    StreetGraph g;
    const std::size_t a = g.addNode("A", {0, 0, 0}), b = g.addNode("B", {100, 0, 0}),
                      c = g.addNode("C", {100, 0, 100}), d = g.addNode("D", {0, 0, 100});
    g.link(a, b);
    g.link(b, c);
    g.link(c, d);
    g.link(d, a);
    // A refused link returns false: a node cannot be linked to itself, and 9 is not a node in a
    // graph of four.
    EXPECT_FALSE(g.link(a, a));
    EXPECT_FALSE(g.link(a, 9));
    // Start and goal lie halfway along opposite sides. Driving straight across would measure 100
    // and miss the expected 200 by far, so the line has to follow the links.
    const DrivingLine line = g.line({0, 0, 50}, {100, 0, 50});
    EXPECT_NEAR(line.length(), 200.0f, 8.0f) << "50 up, 100 across, 50 down, corners cut";
}

// The walls keep a car in: full throttle at the edge of the city ends against the wall.
TEST(CityStreets, TheWallsHoldACarDrivenFlatOutAtThem) {
    const CityLayout& city = shipped();
    Runtime rt;
    PhysicsWorld::of(rt);
    rt.beginBuild();
    CityBuilder::build(rt.activeScene().create("City"), city);
    SceneObject& car = rt.activeScene().create("Car");
    car.setTag(VehicleController::playerTag);
    CarModels::build(car, 9, CarModels::Use::Race);
    rt.endBuild();
    // East along the middle street, through the gap in the outer row of buildings.
    car.get<RigidBody>()->teleport({100.0f, CarModels::rideHeight(9) + 0.2f, 0.0f},
                                   CityBuilder::facing(90.0f));
    VehicleController& drive = *car.get<VehicleController>();
    drive.topSpeed = 200.0f;
    drive.engineTorque = 30000.0f;
    // Claims the controls for the script before the throttle is set.
    drive.takeInput(InputSource::Script);
    drive.input.throttle = 1.0f;
    float farthest = 0.0f;
    // Twelve seconds of game time at 60 frames a second. The farthest point is kept because the
    // car may bounce back from the wall before the loop ends.
    for (int i = 0; i < 60 * 12; ++i) {
        rt.frame(1.0f / 60.0f);
        farthest = std::max(farthest, car.transform().position().x);
    }
    EXPECT_GT(farthest, city.halfExtent.x - 5.0f) << "it reached the wall";
    EXPECT_LT(farthest, city.halfExtent.x) << "and stayed inside";
    EXPECT_GT(car.transform().position().y, -1.0f) << "on the ground, not through it";
}

TEST(CityStreets, TheBuilderPlacesEveryMarkerWhereTheCitySaysAndPavesTheGround) {
    const CityLayout& city = shipped();
    Runtime rt;
    SceneObject& root = rt.activeScene().create("City");
    const CityBuilder::Markers markers = CityBuilder::build(root, city);
    for (std::size_t i = 0; i < markers.giftPlaces.size(); ++i) {
        ASSERT_NE(markers.giftPlaces[i], nullptr);
        EXPECT_EQ(markers.giftPlaces[i]->name(), "GiftPlace" + std::to_string(i + 1));
        const glm::vec3 p = markers.giftPlaces[i]->transform().position();
        EXPECT_EQ(glm::vec2(p.x, p.z), city.giftPlaces[i].position);
    }
    for (std::size_t i = 0; i < markers.carPlaces.size(); ++i) {
        // Compares where the rotation sends +z rather than the quaternions themselves, since q and
        // -q are the same rotation.
        const glm::vec3 ahead = markers.carPlaces[i]->transform().rotation() * glm::vec3(0, 0, 1);
        EXPECT_LT(glm::length(ahead - facing(city.carPlaces[i].heading)), 1e-4f);
    }
    for (const char* part : {"Ground", "Streets", "Plaza", "Pavements", "Walls", "Wall4"})
        EXPECT_NE(root.findChild(part), nullptr) << part;
}

// The ground is lit at its corners, so it comes in small cells; it must still be one sheet: a
// corner of one cell lying along a longer edge of its neighbour shows the sky through a
// hairline crack. Every edge along the city's axes inside it is shared by exactly two triangles.
TEST(CityStreets, TheGroundIsOneSheetOfSmallCells) {
    const CityLayout& city = shipped();
    Runtime rt;
    SceneObject& root = rt.activeScene().create("City");
    CityBuilder::build(root, city);
    std::map<std::tuple<float, float, float, float>, int> uses;
    for (const char* layer : {"Ground", "Pavements", "Streets", "Plaza"}) {
        const Mesh& m = *root.findChild(layer)->get<MeshRenderer>()->mesh;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k) {
                glm::vec3 a = m.positions[m.indices[t + k]];
                glm::vec3 b = m.positions[m.indices[t + (k + 1) % 3]];
                if (a.x != b.x && a.z != b.z)
                    continue; // a cell's diagonal, or a street off the axes
                if (std::tie(b.x, b.z) < std::tie(a.x, a.z))
                    std::swap(a, b);
                EXPECT_LE(glm::length(b - a), 16.0f + 1e-3f) << layer;
                ++uses[{a.x, a.z, b.x, b.z}];
            }
    }
    ASSERT_GT(uses.size(), 1000u);
    const glm::vec2 h = city.halfExtent;
    for (const auto& [edge, count] : uses) {
        const auto [x0, z0, x1, z1] = edge;
        const bool onTheRim =
            (x0 == x1 && std::abs(x0) == h.x) || (z0 == z1 && std::abs(z0) == h.y);
        EXPECT_EQ(count, onTheRim ? 1 : 2)
            << "(" << x0 << ", " << z0 << ") to (" << x1 << ", " << z1 << ")";
    }
}

} // namespace
} // namespace rr
