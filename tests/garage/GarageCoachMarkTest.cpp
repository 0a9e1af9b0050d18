#include "GarageFixture.h"

#include "platform/ui/Image.h"
#include "tests/support/PlayerFinger.h"

namespace rr {
namespace {

using test::PlayerFinger;

// The garage's tutorial played with a finger: a step that points at a button dims the garage
// but for that button (or, while it is not on screen yet, the way to it); a step that waits for
// its own OK leaves the garage usable. Esc is every page's and panel's way back.
class GarageCoachMarks : public GarageFixture {
  protected:
    PlayerFinger finger{rt};

    bool shown(int overlay) {
        return garage().TutStates[static_cast<std::size_t>(overlay)]->object().activeSelf();
    }
    // The step points at `pointed`: a finger reaches it and not `covered`, and Esc reaches
    // nothing else.
    void expectPointsAt(const std::string& pointed, const std::string& covered) {
        SCOPED_TRACE("pointing at " + pointed);
        EXPECT_TRUE(finger.reachable(pointed)) << finger.whyNot(pointed);
        EXPECT_EQ(finger.landsOn(covered), nullptr) << covered;
        const Button* back = finger.backButton();
        EXPECT_TRUE(!back || back->object().name() == pointed) << finger.backName();
    }
};

TEST_F(GarageCoachMarks, TheFirstStepsLetPlayAndThenSelectThroughAlone) {
    open();
    wait(0.5f);
    ASSERT_TRUE(shown(0));
    // The welcome waits for its OK and leaves the rest of the garage alone.
    EXPECT_TRUE(finger.reachable("Setting"));
    ASSERT_TRUE(finger.tap("StateOK"));
    wait(0.1f);
    ASSERT_TRUE(shown(1));
    expectPointsAt("Play", "Setting");
    EXPECT_EQ(finger.landsOn("Exit"), nullptr);
    ASSERT_TRUE(finger.tap("Play"));
    EXPECT_EQ(store.getInt("TutStates"), 4);
    ASSERT_TRUE(shown(3));
    expectPointsAt("nextbtn", "CarBack");
    EXPECT_EQ(finger.landsOn("Car1"), nullptr);
    ASSERT_TRUE(finger.tap("nextbtn"));
    EXPECT_EQ(rt.activeSceneName(), "ModeSelection");
}

TEST_F(GarageCoachMarks, TheUpgradeStepsLeadTheFingerFromThePlayButtonToDone) {
    store.setInt("TutStates", 10);
    store.setInt("Score", 0); // a garage without a score starts the coins again from 0
    store.setInt("earn", 100000);
    open();
    wait(1.1f);
    ASSERT_TRUE(shown(2));
    // Upgrade is on the showroom page: the mark shows the way there first.
    expectPointsAt("Play", "Setting");
    ASSERT_TRUE(finger.tap("Play"));
    expectPointsAt("Upgrade", "CarBack");
    ASSERT_TRUE(finger.tap("Upgrade"));
    EXPECT_EQ(store.getInt("TutStates"), 11);
    wait(0.6f);
    ASSERT_TRUE(shown(4));
    expectPointsAt("speed", "nitro");
    EXPECT_EQ(finger.landsOn("ExitUpgradePanel"), nullptr);
    ASSERT_TRUE(finger.tap("speed"));
    EXPECT_EQ(store.getInt("TutStates"), 12);
    wait(0.3f);
    ASSERT_TRUE(finger.tap("StateOK"));
    EXPECT_EQ(store.getInt("TutStates"), 13);
    expectPointsAt("steering", "speed");
    ASSERT_TRUE(finger.tap("steering"));
    EXPECT_EQ(store.getInt("TutStates"), 14);
    wait(0.3f);
    ASSERT_TRUE(finger.tap("StateOK"));
    EXPECT_EQ(store.getInt("TutStates"), 15);
    expectPointsAt("UpgradeExit", "ExitUpgradePanel");
    ASSERT_TRUE(finger.tap("UpgradeExit"));
    EXPECT_GE(store.getInt("TutStates"), 16);
    EXPECT_FALSE(shown(8));
}

TEST_F(GarageCoachMarks, AStepWhoseButtonWasPutAwayPointsAtTheWayBackToIt) {
    store.setInt("TutStates", 11);
    store.setInt("Score", 0); // a garage without a score starts the coins again from 0
    store.setInt("earn", 100000);
    open();
    ASSERT_TRUE(finger.tap("Play"));
    ASSERT_TRUE(finger.tap("Upgrade"));
    wait(0.6f);
    ASSERT_TRUE(finger.tap("speed"));
    wait(0.3f);
    // The notice of step 12 waits for its OK; meanwhile the player shuts the panel.
    ASSERT_TRUE(finger.tap("ExitUpgradePanel"));
    ASSERT_TRUE(finger.tap("StateOK"));
    ASSERT_TRUE(shown(6));
    expectPointsAt("Upgrade", "CarBack");
    ASSERT_TRUE(finger.tap("Upgrade"));
    expectPointsAt("steering", "speed");
    ASSERT_TRUE(finger.tap("steering"));
    EXPECT_EQ(store.getInt("TutStates"), 14);
}

TEST_F(GarageCoachMarks, APanelOpenedDuringAStepIsClosedFirstThroughTheHole) {
    open();
    wait(0.5f);
    // The welcome leaves the garage usable: the player opens the settings, then says OK.
    ASSERT_TRUE(finger.tap("Setting"));
    ASSERT_TRUE(finger.tap("StateOK"));
    wait(0.1f);
    ASSERT_TRUE(shown(1));
    expectPointsAt("SettingExit", "QualityUp");
    ASSERT_TRUE(finger.tap("SettingExit"));
    expectPointsAt("Play", "Setting");
    ASSERT_TRUE(finger.tap("Play"));
    EXPECT_EQ(store.getInt("TutStates"), 4);
}

TEST_F(GarageCoachMarks, EscIsEveryPagesAndPanelsWayBack) {
    store.setInt("TutStates", 17);
    store.setInt("ADD", 0);
    open();
    struct Step {
        const char* tap;      // what the player taps; null: Esc
        const char* backThen; // what Esc presses next: the screen that shows
    };
    const Step steps[] = {
        {nullptr, "No"},   // Esc on the main page asks whether to quit
        {nullptr, "Exit"}, // and again says no
        {"Setting", "SettingExit"},
        {nullptr, "Exit"},
        {"FreeCoins", "Back"},
        {nullptr, "Exit"},
        {"Play", "CarBack"},
        {"Upgrade", "ExitUpgradePanel"},
        {nullptr, "CarBack"},
        {nullptr, "Exit"},
    };
    for (const Step& s : steps) {
        if (s.tap) {
            ASSERT_TRUE(finger.tap(s.tap)) << s.tap << ": " << finger.whyNot(s.tap);
        } else {
            finger.escape();
        }
        EXPECT_EQ(finger.backName(), s.backThen) << "after " << (s.tap ? s.tap : "Esc");
    }
    EXPECT_FALSE(active("_exitPanel"));
    EXPECT_FALSE(active("CarBg"));
    EXPECT_FALSE(app.quitRequested());
}

} // namespace
} // namespace rr
