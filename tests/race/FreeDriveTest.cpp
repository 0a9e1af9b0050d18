/*
 * Plays the free drive scene through the shared fixture: stored values go in first, the scene is
 * opened, buttons are pressed by name, and store totals, labels, time scale and ad requests are
 * read back. Opening the scene also empties the recorded loads and requests, so what a test finds
 * there came after it. Gift tests follow one cycle: wait for the gift, press girlOk, have it paid,
 * press RewardOK, which starts the next countdown. Most changes are checked after a frame has run,
 * because nothing advances by itself between calls.
 */
#include "tests/race/FreeDriveFixture.h"

#include "content/CarModels.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace rr::testing {
namespace {

// Stored totals in the order of randomReward: 0 is coins, 1 stars, 2 score. The tables in the
// tests below index by the same number.
constexpr std::array<const char*, 3> rewardKeys{"earn", "TotalStars", "Score"};

// A snapshot of the three totals in rewardKeys order, so two of them subtract entry by entry to
// give what was paid.
std::array<std::int32_t, 3> totals(ProgressStore s) {
    return {s.getInt("earn"), s.getInt("TotalStars"), s.getInt("Score")};
}

TEST_F(FreeDriveTest, TheCountdownReadsZeroWhileAGiftWaitsAndStaysThereUntilRewardOK) {
    open();
    EXPECT_TRUE(controller().countTimer);
    waitForGift();
    EXPECT_EQ(label("TimerText"), "0 : 00");
    // The world runs at a fifth of its speed while the announcement is up; girlOk brings it back
    // to 1.
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.2f);
    ASSERT_TRUE(controller().gift);
    const glm::vec3 at = controller().gift->transform().position();
    // The gift must stand on one of the city's places, to within a centimetre on the ground plane;
    // its height is left out of the comparison.
    EXPECT_TRUE(std::any_of(city.giftPlaces.begin(), city.giftPlaces.end(), [&](const auto& p) {
        return glm::length(glm::vec2(at.x, at.z) - p.position) < 0.01f;
    }));

    press("girlOk");
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
    runFor(8.0); // longer than any test countdown: no second gift, no countdown
    EXPECT_EQ(label("TimerText"), "0 : 00");
    EXPECT_FALSE(controller().countTimer);
    EXPECT_EQ(rt.findAllWithTag("Gift").size(), 1u);

    // Paid directly rather than by driving into the box, so this test does not depend on the car.
    controller().GiftReward();
    press("RewardOK");
    EXPECT_TRUE(controller().countTimer);
    const auto& lengths = settings.freeMode.countdowns;
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), controller().timer), lengths.end());
    // The new countdown gets a frame to reach the label before the text is read.
    rt.frame(step);
    EXPECT_NE(label("TimerText"), "0 : 00");
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
}

TEST_F(FreeDriveTest, EachRewardKindPaysItsOwnTotalAndNamesIt) {
    const std::array<const char*, 3> names{" Coins", " Stars", " Score"};
    const std::array<const std::vector<int>*, 3> choices{
        &settings.freeMode.coins, &settings.freeMode.stars, &settings.freeMode.score};
    open();
    std::array<bool, 3> seen{};
    // The kind is drawn at random, so gifts are collected until all three have turned up. The cap
    // of 40 rounds ends the loop if one never does, and the check after it then fails.
    for (int round = 0; round < 40 && !(seen[0] && seen[1] && seen[2]); ++round) {
        waitForGift();
        press("girlOk");
        // Taken just before the payment, so the difference is this gift's alone and not that of
        // earlier rounds.
        const auto before = totals(store());
        controller().GiftReward();
        const auto kind = static_cast<std::size_t>(controller().randomReward);
        // Guards the indexing below; a negative kind becomes a huge unsigned number and is stopped
        // here as well.
        ASSERT_LT(kind, 3u);
        seen[kind] = true;
        const auto after = totals(store());
        const int paid = after[kind] - before[kind];
        EXPECT_NE(std::find(choices[kind]->begin(), choices[kind]->end(), paid),
                  choices[kind]->end())
            << rewardKeys[kind] << " grew by " << paid;
        for (std::size_t other = 0; other < 3; ++other) {
            if (other != kind) {
                EXPECT_EQ(after[other], before[other]) << rewardKeys[other];
            }
        }
        // The names carry their own leading space: 50 paid as kind 1 reads "Congratulations!. You
        // achieved a 50 Stars".
        EXPECT_EQ(label("RewardText"),
                  "Congratulations!. You achieved a " + std::to_string(paid) + names[kind]);
        EXPECT_TRUE(active("RewardPanel"));
        // Closing the panel restarts the countdown, without which the next round would wait in
        // vain for a gift.
        press("RewardOK");
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(FreeDriveTest, RewardOKReportsAchievement03AndAsksForSequence3WhenAdsAreOn) {
    store().setInt("ADD", 1);
    open();
    waitForGift();
    press("girlOk");
    EXPECT_EQ(requests, std::vector<int>{0});
    controller().GiftReward();
    rt.frame(step);
    EXPECT_FALSE(controller().gift) << "the paid box is gone";
    // Drops the request girlOk made, leaving only what RewardOK asks for.
    requests.clear();
    press("RewardOK");
    EXPECT_EQ(requests, std::vector<int>{3});
    rt.frame(step);
    ASSERT_EQ(playGames.reported.size(), 1u);
    // Index 2 is the third catalogue entry, the 03 of the test's name.
    EXPECT_EQ(playGames.reported[0], settings.playGames.catalogue.achievements[2].id);
    EXPECT_FALSE(active("RewardPanel"));
}

TEST_F(FreeDriveTest, PausAsksForAnInterstitialWheneverAdsAreOnWhateverTheTutorialStep) {
    const struct {
        int ads;
        int tutorial;
        std::vector<int> wanted;
    } cases[] = {{1, 0, {0}}, {1, 10, {0}}, {1, 17, {0}}, {0, 17, {}}};
    // The four cases share one runtime, so each must leave it running: Resume restores the time
    // scale and the mixer before the scene is opened again.
    for (const auto& c : cases) {
        store().setInt("ADD", c.ads);
        store().setInt("TutStates", c.tutorial);
        open();
        press("Paus");
        EXPECT_EQ(requests, c.wanted) << "ADD " << c.ads << ", TutStates " << c.tutorial;
        EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.0f);
        EXPECT_TRUE(mixer.paused());
        EXPECT_TRUE(active("PausePanel"));
        rt.frame(step);
        press("Resume");
        EXPECT_FLOAT_EQ(rt.clock().timeScale(), 1.0f);
        EXPECT_FALSE(mixer.paused());
        EXPECT_FALSE(active("PausePanel"));
    }
}

TEST_F(FreeDriveTest, TheGiftPaysOnceWhenTheCarBouncesInAndOutOfIt) {
    open();
    waitForGift();
    press("girlOk");
    // Copied now, because the box is gone once it has been paid.
    const glm::vec3 box = controller().gift->transform().position();
    RigidBody& body = *car()->object().get<RigidBody>();
    const glm::quat heading = car()->object().transform().rotation();
    const auto before = totals(store());
    // In, out and in again, all within the 0.2 s before the first payment.
    for (const glm::vec3& offset :
         {glm::vec3(0.0f), glm::vec3(12.0f, 0.0f, 0.0f), glm::vec3(0.0f)}) {
        // Three stops of two frames take 6/60 = 0.1 s, and the 12 m sideways step takes the car
        // out of the box between two contacts.
        body.teleport(box + offset + glm::vec3(0.0f, 0.7f, 0.0f), heading);
        rt.frame(step);
        rt.frame(step);
    }
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.3f);
    // At time scale 0.3 this second is about 0.3 s of game time, still longer than the 0.2 s delay
    // before payment.
    runFor(1.0);
    ASSERT_TRUE(active("RewardPanel"));
    const auto after = totals(store());
    int grown = 0;
    for (std::size_t k = 0; k < 3; ++k)
        grown += after[k] != before[k] ? 1 : 0;
    // A second payment of another kind would show up here as two grown totals; one of the same
    // kind is left to the amount check below.
    EXPECT_EQ(grown, 1);
    const int kind = controller().randomReward;
    const std::vector<int>& table = kind == 0   ? settings.freeMode.coins
                                    : kind == 1 ? settings.freeMode.stars
                                                : settings.freeMode.score;
    const auto k = static_cast<std::size_t>(kind);
    EXPECT_NE(std::find(table.begin(), table.end(), after[k] - before[k]), table.end())
        << "paid " << after[k] - before[k] << " to " << rewardKeys[k];
    // A late payment request for the same gift finds nothing to pay.
    controller().GiftReward();
    EXPECT_EQ(totals(store()), after);
    EXPECT_FLOAT_EQ(rt.clock().timeScale(), 0.3f) << "slow until the reward is closed";
}

TEST_F(FreeDriveTest, AGiftAcceptsOneContactAndOnlyFromItsOwnBox) {
    open();
    EXPECT_FALSE(controller().giftWaiting());
    waitForGift();
    SceneObject& box = *controller().gift;
    SceneObject& other = *rt.findByName("GiftPlace1");
    // The wrong object is tried first, to show that a refused contact does not use up the one the
    // real box may accept.
    EXPECT_FALSE(controller().acceptGiftContact(other));
    EXPECT_TRUE(controller().acceptGiftContact(box));
    EXPECT_FALSE(controller().acceptGiftContact(box));
    EXPECT_TRUE(controller().giftWaiting()) << "touched, not paid yet";
}

TEST_F(FreeDriveTest, TheSelectedCarDrivesWithItsStoredUpgrades) {
    // Values car 3's upgrade steps can give: the race holds stored tuning to those.
    store().setInt("vehical", 3);
    store().setInt("speed3", 123);
    store().setFloat("steering3", 37.5f);
    store().setInt("accel3", 23000);
    open();
    for (std::size_t i = 0; i < controller().vehicals.size(); ++i)
        EXPECT_EQ(controller().vehicals[i]->activeSelf(), i == 3) << "car " << i;
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(&car()->object(), controller().vehicals[3].get());
    // Each stored key reaches its own property: speed3 the top speed, steering3 the steering
    // angle, accel3 the engine torque.
    EXPECT_FLOAT_EQ(car()->topSpeed, 123.0f);
    EXPECT_FLOAT_EQ(car()->maxSteerAngle, 37.5f);
    EXPECT_FLOAT_EQ(car()->engineTorque, 23000.0f);
    EXPECT_TRUE(active("NOS")) << "the nitro button shows from the start";
}

TEST_F(FreeDriveTest, TheSelectedCarWearsItsStoredPaint) {
    store().setInt("vehical", 2);
    store().setText("CarColor2", "#10E060");
    open();
    SceneObject* body = CarModels::paintedBody(*controller().vehicals[2]);
    ASSERT_NE(body, nullptr);
    const glm::vec4 paint = body->get<MeshRenderer>()->materials[0]->color;
    // Each pair of hex digits is one channel over 255, so E0 is 224/255, about 0.878. The
    // tolerance is smaller than one step of 1/255, so a neighbouring value fails.
    EXPECT_NEAR(paint.r, 0x10 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint.g, 0xE0 / 255.0f, 1e-3f);
    EXPECT_NEAR(paint.b, 0x60 / 255.0f, 1e-3f);
}

TEST_F(FreeDriveTest, AStoredCarTheCityDoesNotHoldDrivesTheFreeCar) {
    store().setInt("vehical", 10); // the showroom offers one car more than there are
    open();
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(&car()->object(), controller().vehicals[0].get());
}

TEST_F(FreeDriveTest, SteeringButtonsSwitchTheStoredModeAndThePackage) {
    open();
    EXPECT_EQ(store().getInt("CarControl"), 0) << "seeded on first start";
    VehicleSettings& vs = VehicleSettings::of(rt);
    press("Tilday");
    EXPECT_EQ(store().getInt("CarControl"), 1);
    EXPECT_TRUE(vs.steerByTilt);
    // Only the button for the other mode is shown, so pressing the two in turn leads back to the
    // starting state.
    EXPECT_FALSE(active("Tilday"));
    EXPECT_TRUE(active("LRbtn"));
    press("LRbtn");
    EXPECT_EQ(store().getInt("CarControl"), 0);
    EXPECT_FALSE(vs.steerByTilt);
    EXPECT_TRUE(active("Tilday"));
    EXPECT_FALSE(active("LRbtn"));
}

TEST_F(FreeDriveTest, HomeGoesToTheGarageWithoutItsOldMusicAndRestartReloads) {
    store().setInt("ADD", 1);
    open();
    press("Paus");
    rt.frame(step);
    press("Restart");
    rt.frame(step);
    EXPECT_EQ(loads, std::vector<std::string>{"FreeMode"});
    press("Paus");
    // The second pause asked for an ad too; clearing it leaves Home's request to be compared
    // alone.
    requests.clear();
    rt.frame(step);
    press("Home");
    EXPECT_EQ(requests, std::vector<int>{2});
    rt.frame(step);
    EXPECT_EQ(rt.activeSceneName(), "Main");
    // The player kept by the start scene must be gone, not merely silent.
    EXPECT_EQ(GarageMusic::kept(rt), nullptr);
    EXPECT_FALSE(mixer.paused());
}

TEST_F(FreeDriveTest, TheSkyIsDrawnFromAllButTheLastChoice) {
    std::set<std::string> shown;
    for (int seed = 1; seed <= 24; ++seed) {
        // A fixed seed before each opening makes the draws, and so the set of skies seen, the same
        // on every run.
        rt.random().reseed(static_cast<std::uint64_t>(seed));
        open();
        shown.insert(rt.findObjectOfType<Environment>()->sky.name);
    }
    const std::vector<Sky>& skies = controller().skyboxes;
    // Must stop the test when it fails, since the next line reads the last element.
    ASSERT_GE(skies.size(), 3u);
    EXPECT_EQ(shown.count(skies.back().name), 0u);
    // Every sky but the last has to appear within the 24 openings, which also requires their names
    // to differ.
    EXPECT_EQ(shown.size(), skies.size() - 1);
}

TEST(FreeDriveCountdown, ShowsMinutesAndRoundedSeconds) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "0 : 00"},  {-2.0f, "0 : 00"}, {4.4f, "0 : 04"},  {44.6f, "0 : 45"},
                 {59.6f, "1 : 00"}, {65.0f, "1 : 05"}, {125.4f, "2 : 05"}};
    // Seconds are rounded before minutes are split off: 59.6 becomes 60 and shows "1 : 00", never
    // "0 : 60", and 125.4 becomes 125, or "2 : 05". Negative time shows as zero.
    for (const auto& c : cases)
        EXPECT_EQ(freeModeController::countdownText(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace rr::testing
