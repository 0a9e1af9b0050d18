/*
 * Teleports a car into a gift box and checks the slow motion, the single random payment and the
 * reward panel, then checks the turning speed of a spinning pickup. The gift tests build on the
 * free drive scene and wait until the controller has put out its gift before they touch it.
 */
#include "ZoneTestScene.h"

#include "race/GiftCollector.h"
#include "race/NosRotator.h"
#include "race/freeModeController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

using test::LogCapture;
using test::ZoneScene;

// The free drive scene with a controller whose gift box comes after half a second at z = 40.
struct GiftScene : ZoneScene {
    freeModeController* free = nullptr;
    SceneObject* rewardPanel = nullptr;

    // The base constructor has already started the scene and found the car, which is why the
    // controller can be given it here.
    GiftScene() : ZoneScene("FreeMode") {
        Scene& scene = rt.activeScene();
        rt.beginBuild();
        SceneObject& box = scene.create("GiftBox");
        box.setTag("Gift");
        // The recipe equips the copy it is handed; the template itself stays switched off and has
        // no collider to run into.
        box.add<Prefab>([](SceneObject& copy) {
            copy.add<BoxCollider>(glm::vec3(4.0f));
            copy.add<Trigger>();
            copy.add<GiftCollector>();
        });
        box.setActive(false);
        rewardPanel = &scene.create("RewardPanel");
        rewardPanel->setActive(false);
        SceneObject& controller = scene.create("FreeController");
        free = &controller.add<freeModeController>();
        free->vehicals = {car};
        free->giftBox = &box;
        // All three places, and the three waiting times below, are the same, so the gift's
        // position and moment do not depend on which one the controller picks.
        for (int i = 0; i < 3; ++i) {
            SceneObject& place = scene.create("GiftPos" + std::to_string(i));
            place.transform().localPosition = {0.0f, 2.0f, 40.0f};
            free->giftPos.emplace_back(&place);
        }
        free->giftApearTime = {0.5f, 0.5f, 0.5f};
        free->coins = {100, 100, 100};
        free->stars = {1, 1, 1};
        free->scors = {10, 10, 10};
        free->rewardPanel = rewardPanel;
        rt.endBuild();
        // Runs past the half second of waiting, so the gift is already out when a test begins.
        run(0.7f);
    }
};

TEST(ZoneGift, TouchingTheGiftSlowsTheGameAndPaysOnceAFifthOfASecondLater) {
    GiftScene s;
    LogCapture log;
    SceneObject* gift = s.free->gift.get();
    ASSERT_NE(gift, nullptr);
    s.free->girlOk();
    ASSERT_EQ(s.timeScale(), 1.0f);

    // In, out and in again before the reward: one payment.
    s.carInto(*gift);
    EXPECT_EQ(s.timeScale(), playercontroller::slowMotion);
    EXPECT_FALSE(s.rewardPanel->activeSelf());
    // Leaving the box makes the next visit a fresh touch. The log must count two touches while the
    // store shows one payment.
    s.carTo(0.0f, 0.0f);
    s.carInto(*gift);
    s.run(1.0f);

    EXPECT_TRUE(s.rewardPanel->activeSelf());
    EXPECT_EQ(s.timeScale(), playercontroller::slowMotion) << "until the reward is closed";
    // Which of the three rewards comes is not known beforehand, so the test counts how many keys
    // hold exactly their amount. A double payment would give a total of 200, 2 or 20 and fail.
    const int paid = (s.kv->getInt("earn") == 100) + (s.kv->getInt("TotalStars") == 1) +
                     (s.kv->getInt("Score") == 10);
    const int total = s.kv->getInt("earn") + s.kv->getInt("TotalStars") + s.kv->getInt("Score");
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(total == 100 || total == 1 || total == 10) << total;
    EXPECT_EQ(s.free->gift.get(), nullptr);
    EXPECT_EQ(log.countContaining("touched GiftBox"), 2);
}

TEST(ZoneGift, ABoxThatIsNotTheWaitingGiftIsIgnored) {
    GiftScene s;
    s.free->girlOk();
    // This box has the right tag but is not the one the controller holds as its gift, so the tag
    // alone must not be enough.
    s.carInto(s.zone("OldBox", "Gift", 30.0f, 0.0f));
    EXPECT_EQ(s.timeScale(), 1.0f);
    s.run(1.0f);
    EXPECT_FALSE(s.rewardPanel->activeSelf());
}

TEST(ZonePickup, APickupSpinsSeventyDegreesPerSecondOfGameTime) {
    ZoneScene s;
    SceneObject& pickup = s.rt.activeScene().create("Spinner");
    pickup.add<NosRotator>();
    s.rt.clock().setTimeScale(0.5f);
    // One unscaled second at half speed is half a second of game time: 70 x 0.5 = 35 degrees. A
    // frame turns about 0.6 degrees, so the tolerance allows for two.
    s.run(1.0f);
    const glm::vec3 nose = pickup.transform().forward();
    const float degrees = glm::degrees(std::atan2(nose.x, nose.z));
    EXPECT_NEAR(degrees, 35.0f, 1.5f);
}

} // namespace
} // namespace rr
