/*
 * Checks how rigid bodies and the transforms of their scene objects stay in step. Control runs
 * both ways: the simulation moves the objects of dynamic bodies, while a transform written by a
 * test moves the body or collider with it. Each test builds a PhysicsTestScene, changes transforms
 * or body settings between runs, lets some time pass and compares the positions.
 */
#include "PhysicsTestScene.h"

#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace rr {
namespace {

using test::PhysicsTestScene;

TEST(RigidBody, FallsAndComesToRestOnStaticGeometry) {
    struct Case {
        const char* ground;
        bool mesh;
    };
    for (const Case& c : {Case{"box floor", false}, Case{"triangle mesh floor", true}}) {
        SCOPED_TRACE(c.ground);
        PhysicsTestScene s;
        if (c.mesh) {
            // A raised mesh deck over the floor: the crate must land on the mesh, 2 m up.
            SceneObject& deck = s.rt.activeScene().create("Deck");
            deck.transform().localPosition = {0.0f, 2.0f, 0.0f};
            deck.add<MeshCollider>(std::make_shared<Mesh>(Mesh::plane(20.0f, 20.0f)));
        }
        SceneObject& crate = s.box("Crate", {0.0f, 6.0f, 0.0f}, glm::vec3(1.0f), 20.0f);
        s.run(3.0f);
        const float top = c.mesh ? 2.0f : 0.0f;
        // A crate with sides of 1 rests with its centre 0.5 above the surface: at 2.5 on the deck,
        // and at 0.5 on the floor. A crate that fell through the deck would end up at the lower
        // height.
        EXPECT_NEAR(crate.transform().position().y, top + 0.5f, 0.05f);
        EXPECT_LT(glm::length(crate.get<RigidBody>()->velocity()), 0.05f);
    }
}

TEST(RigidBody, VelocitiesReadBackAndAScriptMoveCarriesTheBodyAlong) {
    PhysicsTestScene s;
    // Without gravity nothing changes the velocity, so it can be compared exactly.
    s.world.setGravity(glm::vec3(0.0f));
    SceneObject& puck = s.box("Puck", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    RigidBody& body = *puck.get<RigidBody>();
    body.setVelocity({2.0f, 0.0f, 0.0f});
    s.run(1.0f);
    EXPECT_NEAR(puck.transform().position().x, 2.0f, 1e-3f);
    EXPECT_EQ(body.velocity(), glm::vec3(2.0f, 0.0f, 0.0f));

    // Writing the transform moves the body but leaves its velocity: half a second at 2 per second
    // takes it from -30 to -29.
    puck.transform().localPosition = {-30.0f, 8.0f, 4.0f};
    s.run(0.5f);
    EXPECT_NEAR(puck.transform().position().x, -29.0f, 1e-3f);
    EXPECT_NEAR(puck.transform().position().y, 8.0f, 1e-4f);
    EXPECT_EQ(body.velocity(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST(RigidBody, KinematicBodyFollowsItsObjectAndRestartsAtRest) {
    PhysicsTestScene s;
    SceneObject& ram = s.box("Ram", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 500.0f);
    RigidBody& body = *ram.get<RigidBody>();
    // Set before the body becomes kinematic, to show that a velocity it already has does not carry
    // it along.
    body.setVelocity({0.0f, 0.0f, 4.0f});
    body.setKinematic(true);
    SceneObject& crate = s.box("Crate", {0.0f, 0.5f, 3.0f}, glm::vec3(1.0f), 5.0f);

    s.run(1.0f);
    EXPECT_EQ(ram.transform().position(), glm::vec3(0.0f, 3.0f, 0.0f)); // no fall, no drift

    // Driven by its object, it shoves the crate out of its way.
    for (int i = 0; i < 60; ++i) {
        // The ram moves 0.1 per frame and ends at z = 5.9, so its front face is at 6.4. The crate
        // started at z = 3 and gets beyond 6 just by being pushed.
        ram.transform().localPosition = {0.0f, 0.5f, 0.1f * static_cast<float>(i)};
        s.rt.frame(PhysicsTestScene::frameSeconds);
    }
    EXPECT_GT(crate.transform().position().z, 6.0f);

    ram.transform().localPosition = {20.0f, 4.0f, 0.0f};
    body.setKinematic(false);
    // Neither the velocity of 4 set at the start nor the speed at which the object was moved may
    // remain.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    s.run(0.25f);
    // The body starts from where its object was put and falls straight down from there.
    EXPECT_NEAR(ram.transform().position().x, 20.0f, 1e-4f);
    EXPECT_LT(ram.transform().position().y, 4.0f - 0.2f);
}

TEST(RigidBody, LevelGeometryMovedWithItsParentCatchesBodiesWhereItIsNow) {
    PhysicsTestScene s;
    SceneObject& level = s.rt.activeScene().create("Level");
    SceneObject& shelf = level.addChild("Shelf");
    shelf.transform().localPosition = {0.0f, 9.5f, 0.0f};
    shelf.add<BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f));
    // Lets the simulation run with the shelf at x = 0 first, so that the later move has to be
    // noticed.
    s.run(0.1f);
    // Moved between ticks by a script; the shelf itself is never touched.
    level.transform().localPosition = {50.0f, 0.0f, 0.0f};
    // The shelf's top is at 9.5 + 0.5 = 10, so the crate's centre should rest at 10.5. With the
    // collider left behind at x = 0, the crate would drop to the floor and rest at 0.5.
    SceneObject& crate = s.box("Crate", {50.0f, 14.0f, 0.0f}, glm::vec3(1.0f), 5.0f);
    s.run(3.0f);
    EXPECT_NEAR(crate.transform().position().y, 10.5f, 0.05f);
}

TEST(RigidBody, AFrozenBodyKeepsItsRotationWhenItLands) {
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        PhysicsTestScene s;
        SceneObject& crate = s.box("Crate", {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f), 10.0f);
        // The body was already added by box, so it has to take over this rotation from the object.
        crate.transform().localRotation = tilted;
        crate.get<RigidBody>()->setFreezeRotation(frozen);
        // The frozen body gets the same spin as the free one and must not turn from it, nor from
        // landing on an edge.
        crate.get<RigidBody>()->setAngularVelocity({0.0f, 5.0f, 0.0f});
        s.run(3.0f);
        const glm::quat now = crate.transform().rotation();
        // Multiplying by the inverse of the starting rotation leaves the turn made since then, and
        // its angle is compared in degrees.
        const float turned = glm::degrees(glm::angle(now * glm::inverse(tilted)));
        if (frozen)
            EXPECT_LT(turned, 0.01f);
        else
            EXPECT_GT(turned, 10.0f); // it spun and toppled flat
    }
}

TEST(RigidBody, AnInactiveBodyLeavesTheWorldAndComesBackWhereItsObjectIs) {
    PhysicsTestScene s;
    SceneObject& crate = s.box("Crate", {0.0f, 20.0f, 0.0f}, glm::vec3(1.0f), 10.0f);
    s.run(0.5f);
    crate.setActive(false);
    // Where the object was left in mid-fall. It must stay there while inactive.
    const glm::vec3 heldAt = crate.transform().position();
    EXPECT_FALSE(crate.get<RigidBody>()->inWorld());
    s.run(0.5f);
    EXPECT_EQ(crate.transform().position(), heldAt);

    // Another crate dropped where it hangs falls straight through the empty space.
    SceneObject& other =
        s.box("Other", heldAt + glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(1.0f), 1.0f);
    s.run(2.5f);
    // Resting on the floor at 0.5 shows that nothing was left in the way; a body still in the
    // world could have stopped the fall.
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);

    crate.setActive(true);
    EXPECT_TRUE(crate.get<RigidBody>()->inWorld());
    // The crate was falling when it was deactivated, but that speed is not kept: it starts again
    // from rest.
    EXPECT_EQ(crate.get<RigidBody>()->velocity(), glm::vec3(0.0f));
    s.run(0.25f);
    EXPECT_LT(crate.transform().position().y, heldAt.y);
}

} // namespace
} // namespace rr
