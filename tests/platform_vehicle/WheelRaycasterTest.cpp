#include "platform/vehicle/WheelRaycaster.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Runtime.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace rr {
namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

// A long bumpy road strip of 2 m by 3 m cells along +z, 12 m wide, rising and rolling so that
// hardly two neighbouring triangles lie in one plane.
std::shared_ptr<Mesh> bumpyRoad(float length, float lift) {
    auto mesh = std::make_shared<Mesh>();
    const int across = 4, along = static_cast<int>(length / 2.0f);
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i) {
            const float x = -6.0f + 3.0f * static_cast<float>(i);
            const float z = 2.0f * static_cast<float>(j);
            const float y = lift + 0.8f * std::sin(z * 0.05f) + 0.15f * std::sin(x + z * 0.7f);
            mesh->positions.push_back({x, y, z});
        }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (across + 1) + i);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(across + 1), d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    return mesh;
}

struct RayScene {
    Runtime rt;
    PhysicsWorld& world = PhysicsWorld::of(rt);
    btCollisionObject chassis; // the casting car's own body: never in the way here
    WheelRaycaster caster{world.dynamics(), chassis};

    SceneObject& road(const std::string& name, float length, float lift) {
        SceneObject& o = rt.activeScene().create(name);
        // Turned and raised, so that every ray goes into the mesh's own space and back.
        o.transform().localPosition = {30.0f, 5.0f, -40.0f};
        o.transform().localRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                                      glm::angleAxis(glm::radians(3.0f), glm::vec3(1, 0, 0));
        o.add<MeshCollider>(bumpyRoad(length, lift));
        rt.frame(frameSeconds);
        return o;
    }

    const btCollisionObject* meshBody() {
        const auto& all = world.dynamics().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
                return all[i];
        return nullptr;
    }

    // A point of the road's own space in the world, as the physics places the road now.
    btVector3 onRoad(float x, float y, float z) {
        return meshBody()->getWorldTransform() * btVector3(x, y, z);
    }
};

// Bullet's own answer for a ray on one object: what the raycaster must give on the mesh.
struct Expected {
    bool hit = false;
    btScalar fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

Expected bulletRay(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    btCollisionWorld::ClosestRayResultCallback single(from, to);
    single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform start, end;
    start.setIdentity();
    start.setOrigin(from);
    end.setIdentity();
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object),
                                    object.getCollisionShape(), object.getWorldTransform(), single);
    if (!single.hasHit())
        return {};
    return {true, single.m_closestHitFraction, single.m_hitNormalWorld.normalized()};
}

// Four wheels' rays of a car driving the length of the road, weaving across it and off its
// edges, each put through both ways of casting. Returns how many landed.
int driveAndCompare(RayScene& s, float length) {
    int hits = 0;
    const float wheelX[] = {-0.8f, 0.8f, -0.8f, 0.8f};
    const float wheelZ[] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (float z = -4.0f; z < length + 4.0f; z += 0.37f) {
        const float x = 7.5f * std::sin(z * 0.031f);
        for (int w = 0; w < 4; ++w) {
            const btVector3 from = s.onRoad(x + wheelX[w], 3.0f, z + wheelZ[w]);
            const btVector3 to = s.onRoad(x + wheelX[w], 3.0f - 4.5f, z + wheelZ[w]);
            const Expected want = bulletRay(*s.meshBody(), from, to);
            btVehicleRaycaster::btVehicleRaycasterResult wheel, alone;
            void* byWheel = s.caster.castRay(from, to, wheel);
            void* byItself = s.caster.castAlone(from, to, alone);
            SCOPED_TRACE("z " + std::to_string(z) + " wheel " + std::to_string(w));
            EXPECT_EQ(byWheel != nullptr, want.hit);
            EXPECT_EQ(byItself != nullptr, want.hit);
            if (!want.hit || !byWheel || !byItself)
                continue;
            ++hits;
            for (const auto* got : {&wheel, &alone}) {
                EXPECT_EQ(got->m_distFraction, want.fraction);
                EXPECT_EQ(got->m_hitNormalInWorld, want.normal);
                EXPECT_EQ(got->m_hitPointInWorld, from.lerp(to, want.fraction));
            }
        }
    }
    return hits;
}

TEST(WheelRaycaster, RaysOnALongMeshLandExactlyWhereBulletsOwnRayTestLands) {
    RayScene s;
    s.road("Road", 400.0f, 0.0f);
    EXPECT_GT(driveAndCompare(s, 400.0f), 2000);
}

TEST(WheelRaycaster, AMeshThatMovesOrIsReplacedIsHitWhereItIsNow) {
    RayScene s;
    SceneObject& road = s.road("Road", 120.0f, 0.0f);
    EXPECT_GT(driveAndCompare(s, 120.0f), 600);
    // Moved by a script: the physics follows it, and so must the rays.
    road.transform().localPosition += glm::vec3(0.7f, 1.5f, 3.0f);
    s.rt.frame(frameSeconds);
    EXPECT_GT(driveAndCompare(s, 120.0f), 600);
    // Replaced by another road, 2 m higher, possibly where the old one lay in memory.
    s.rt.destroy(road);
    s.rt.frame(frameSeconds);
    s.road("Road2", 120.0f, 2.0f);
    EXPECT_GT(driveAndCompare(s, 120.0f), 600);
}

TEST(WheelRaycaster, RaysLandOnBoxesAndBodiesButNeverOnTheirOwnCarOrATrigger) {
    RayScene s;
    auto solid = [&s](const std::string& name, float y) -> SceneObject& {
        SceneObject& o = s.rt.activeScene().create(name);
        o.transform().localPosition = {0.0f, y, 0.0f};
        o.add<BoxCollider>(glm::vec3(4.0f, 0.2f, 4.0f));
        return o;
    };
    solid("Ground", 0.0f);
    SceneObject& hurdle = solid("Hurdle", 1.0f);
    hurdle.add<RigidBody>(80.0f).setKinematic(true);
    SceneObject& pad = solid("Pad", 1.5f);
    pad.add<Trigger>();
    SceneObject& car = solid("Car", 2.0f);
    car.add<RigidBody>(1000.0f).setLayer(PhysicsLayer::Car);
    s.rt.frame(frameSeconds);

    const btCollisionObject* carBody = nullptr;
    const auto& all = s.world.dynamics().getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->getUserPointer() == car.get<RigidBody>())
            carBody = all[i];
    ASSERT_NE(carBody, nullptr);
    WheelRaycaster wheels(s.world.dynamics(), *carBody);
    const btVector3 from(0.5f, 2.5f, 0.5f), to(0.5f, -1.0f, 0.5f);
    btVehicleRaycaster::btVehicleRaycasterResult result;
    // Through the car and the trigger pad, onto the top of the kinematic hurdle at 1.1 m.
    ASSERT_NE(wheels.castRay(from, to, result), nullptr);
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 1.1f, 1e-4f);
    EXPECT_NEAR(result.m_hitNormalInWorld.y(), 1.0f, 1e-4f);
    // Without the hurdle, onto the ground.
    hurdle.setActive(false);
    s.rt.frame(frameSeconds);
    wheels.forget();
    ASSERT_NE(wheels.castAlone(from, to, result), nullptr);
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0.1f, 1e-4f);
    ASSERT_NE(wheels.castRay(from, to, result), nullptr);
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0.1f, 1e-4f);
}

} // namespace
} // namespace rr
