#include "ZoneTestScene.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/MeshRenderer.h"
#include "race/CameraKick.h"
#include "race/CarEffects.h"
#include "race/SpeedLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rr {
namespace {

using test::ZoneScene;

// A career race cut down (ZoneScene) with the race's effects on its camera, at a chosen
// graphics quality, the nitro tank filled from a pickup.
struct EffectsRace : ZoneScene {
    GraphicsQuality quality;
    CarEffects* effects = nullptr;
    Camera* lens = nullptr;

    explicit EffectsRace(int level = GraphicsQuality::defaultLevel) {
        quality.setLevel(level);
        rt.provide<GraphicsQuality>(&quality);
        lens = &camera->object().add<Camera>();
        effects = &CarEffects::build(rt.activeScene().create("CarEffects"), camera->object());
        carInto(zone("Nos", "NOS", 0.0f, 30.0f));
        carTo(0.0f, 0.0f);
        run(0.5f); // settled on its wheels
    }

    RigidBody& body() { return *car->get<RigidBody>(); }
    // Lifts the car at rest `height` metres above where it stood and lets it fall.
    void drop(float height) {
        const glm::vec3 at = car->transform().position();
        body().teleport(at + glm::vec3(0.0f, height, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        frame();
    }
    // Runs until the car is back on its wheels after a drop (bounded).
    void untilLanded() {
        for (int i = 0; i < 600 && drive().wheelsOnGround() == 0; ++i)
            frame();
        frame();
    }
    std::size_t indicesOf(const char* renderer) const {
        const SceneObject* child = effects->object().findChild(renderer);
        const MeshRenderer* draw = child ? child->get<MeshRenderer>() : nullptr;
        return draw && draw->mesh ? draw->mesh->indices.size() : 0;
    }
    std::size_t lineIndices() const {
        const MeshRenderer* draw = effects->lines()->object().get<MeshRenderer>();
        return draw->mesh ? draw->mesh->indices.size() : 0;
    }
    // Every triangle the effects would hand the renderer this frame.
    std::size_t drawnIndices() const {
        std::size_t n = 0;
        for (const char* name : {"TyreSmoke", "Sparks", "SkidMarks", "Confetti"})
            n += indicesOf(name);
        n += lineIndices();
        if (effects->flame()->activeInHierarchy())
            n += 1;
        return n;
    }
};

TEST(CarEffects, TheFlameBurnsOnlyWhileTheNitroDoes) {
    EffectsRace s;
    EXPECT_FALSE(s.effects->flame()->activeSelf()) << "no flame before a press";
    s.booster->press();
    s.frame();
    EXPECT_TRUE(s.effects->flame()->activeSelf());
    // It rides at the car's tail, wherever the car has gone.
    const glm::vec3 tail = s.effects->flame()->children().front()->transform().position();
    EXPECT_LT(glm::dot(tail - s.car->transform().position(), s.car->transform().forward()), -1.5f);
    s.booster->release();
    s.frame();
    EXPECT_FALSE(s.effects->flame()->activeSelf());

    // Held until the tank runs dry: the flame goes out with the nitro, button still held.
    s.booster->press();
    s.run(6.5f);
    ASSERT_TRUE(s.booster->fillZero);
    EXPECT_FALSE(s.effects->flame()->activeSelf());
}

TEST(CarEffects, TheNitroWidensTheViewAndItEasesBackAfter) {
    EffectsRace s;
    const float base = s.lens->fieldOfView;
    s.booster->press();
    s.run(1.0f);
    EXPECT_NEAR(s.lens->fieldOfView, base + CameraKick::widenDegrees, 0.5f);
    EXPECT_GT(s.effects->lines()->strength(), 0.9f) << "streaks at the edges while it burns";
    EXPECT_GT(s.lineIndices(), 0u);
    s.booster->release();
    s.run(0.3f);
    const float easing = s.lens->fieldOfView;
    EXPECT_GT(easing, base + 1.0f) << "it eases back, not snaps";
    EXPECT_LT(easing, base + CameraKick::widenDegrees - 1.0f);
    s.run(4.0f);
    EXPECT_FLOAT_EQ(s.lens->fieldOfView, base) << "what the camera's own scripts set, exactly";
    EXPECT_EQ(s.effects->lines()->strength(), 0.0f);

    // The finish camera's picture over the race camera's has no streaks in it.
    s.finishCamera->add<Camera>().depth = 2;
    s.finishCamera->setActive(true);
    s.booster->press();
    s.run(1.0f);
    EXPECT_EQ(s.effects->lines()->strength(), 0.0f);
    EXPECT_EQ(s.lineIndices(), 0u);
}

TEST(CarEffects, AHarderLandingShakesTheViewMoreAndTheShakeDiesOut) {
    struct Drop {
        float height;
        bool sparks;
    };
    // From a hop too small to count, to a drop that bottoms the car out on the road.
    const std::vector<Drop> drops{{0.05f, false}, {1.5f, false}, {4.0f, true}, {10.0f, true}};
    float lastShake = -1.0f;
    std::size_t lastDust = 0;
    for (const Drop& d : drops) {
        EffectsRace s;
        s.drop(d.height);
        s.untilLanded();
        const float shake = s.effects->kick()->shaking();
        if (d.height < 0.1f) {
            EXPECT_EQ(shake, 0.0f) << "a hop under a quarter second in the air is no landing";
        }
        EXPECT_GT(shake, lastShake) << d.height << " m";
        EXPECT_GE(s.effects->smoke().particles().size(), lastDust) << d.height << " m";
        EXPECT_EQ(!s.effects->sparks().empty(), d.sparks) << d.height << " m";
        lastShake = shake;
        lastDust = s.effects->smoke().particles().size();

        s.run(2.0f);
        EXPECT_EQ(s.effects->kick()->shaking(), 0.0f) << d.height << " m";
    }
}

TEST(CarEffects, ASlidingCarSmokesAndLeavesMarksThatFade) {
    EffectsRace s;
    // Thrown sideways along the ground: the tyres slide.
    for (int i = 0; i < 30; ++i) {
        s.body().setVelocity(s.car->transform().right() * 9.0f);
        s.frame();
    }
    EXPECT_FALSE(s.effects->smoke().empty());
    EXPECT_GT(s.effects->skidMarks().size(), 0u);
    EXPECT_GT(s.indicesOf("SkidMarks"), 0u);
    s.run(SkidMarks::lifeSeconds + 0.5f);
    EXPECT_EQ(s.effects->skidMarks().size(), 0u) << "marks fade out";
    EXPECT_EQ(s.indicesOf("SkidMarks"), 0u);
    EXPECT_TRUE(s.effects->smoke().empty());
}

TEST(CarEffects, TheFinishThrowsConfettiThatFallsAway) {
    EffectsRace s;
    const auto most =
        static_cast<std::size_t>(EffectLevels::at(GraphicsQuality::defaultLevel).confetti);
    s.race->isWin = true;
    s.frame();
    const std::size_t burst = s.effects->confetti().particles().size();
    EXPECT_GT(burst, 0u);
    EXPECT_GT(s.indicesOf("Confetti"), 0u);
    std::size_t peak = burst;
    for (int i = 0; i < 90; ++i) {
        s.frame();
        peak = std::max(peak, s.effects->confetti().particles().size());
    }
    EXPECT_GT(peak, burst) << "a shower follows the burst";
    EXPECT_LE(peak, most) << "never more than the quality's share";
    s.run(6.0f);
    EXPECT_TRUE(s.effects->confetti().empty()) << "thrown for one finish, not every frame";
    EXPECT_EQ(s.indicesOf("Confetti"), 0u);
}

// Everything a race does that shows an effect: nitro, a hard landing, a slide, the finish.
void showEverything(EffectsRace& s) {
    s.booster->press();
    s.drop(6.0f);
    s.untilLanded();
    for (int i = 0; i < 20; ++i) {
        s.body().setVelocity(s.car->transform().right() * 9.0f);
        s.frame();
    }
    s.race->isWin = true;
    s.frame();
}

TEST(CarEffects, TheLowestQualityDrawsNothingAndTheLevelsAboveDrawMore) {
    std::size_t last = 0;
    for (int level = GraphicsQuality::lowest; level <= GraphicsQuality::highest; ++level) {
        EffectsRace s(level);
        const float base = s.lens->fieldOfView;
        showEverything(s);
        const std::size_t drawn = s.drawnIndices();
        if (level == GraphicsQuality::lowest) {
            EXPECT_EQ(drawn, 0u);
            EXPECT_EQ(s.lens->fieldOfView, base);
            EXPECT_EQ(s.effects->kick()->shaking(), 0.0f);
            EXPECT_EQ(s.effects->kick()->widenedBy(), 0.0f);
        } else {
            EXPECT_GT(drawn, last) << "level " << level;
        }
        last = drawn;
    }
}

TEST(CarEffects, NoEffectIsSolid) {
    EffectsRace s;
    showEverything(s);
    EXPECT_EQ(s.effects->object().getInChildren<Collider>(true), nullptr);
    EXPECT_EQ(s.effects->object().getInChildren<RigidBody>(true), nullptr);
    EXPECT_EQ(s.effects->lines()->object().getInChildren<Collider>(true), nullptr);
    // And no shadow lands on smoke or marks: they say so to the renderer.
    for (const MeshRenderer* draw : s.rt.findObjectsOfType<MeshRenderer>())
        EXPECT_FALSE(draw->receivesShadow) << draw->object().name();
}

} // namespace
} // namespace rr
