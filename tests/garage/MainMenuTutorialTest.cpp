/*
 * Walks the first-run tutorial through its steps by pressing the buttons a player would press. The
 * stored "TutStates" number is the current step, while the controller's TutStates array holds the
 * nine overlays, and the two numberings differ. A button moves the step on and hides its overlay;
 * the next overlay often appears only after a delay, which is why waits stand between the presses.
 * Other tests start at a chosen step by writing it to the store first.
 */
#include "GarageFixture.h"

#include "platform/ui/Image.h"

namespace rr {
namespace {

using MainMenuTutorial = GarageFixture;

// Takes an overlay's index, not a step: step 13, for example, shows overlay 6.
bool shown(MainMenuController& g, int overlay) {
    return g.TutStates[static_cast<std::size_t>(overlay)]->object().activeSelf();
}

TEST_F(MainMenuTutorial, FirstStepsLeadToTheShowroom) {
    open();
    wait(0.5f);
    ASSERT_TRUE(shown(garage(), 0));
    press("StateOK");
    EXPECT_EQ(store.getInt("TutStates"), 1);
    EXPECT_FALSE(shown(garage(), 0));
    wait(0.1f);
    EXPECT_EQ(store.getInt("TutStates"), 2);
    EXPECT_TRUE(shown(garage(), 1));
    press("Play");
    // Step 3 is never seen here: after "Play" the step reads 4, together with overlay 3.
    EXPECT_EQ(store.getInt("TutStates"), 4);
    EXPECT_FALSE(shown(garage(), 1));
    EXPECT_TRUE(shown(garage(), 3));
    // Choosing the free car hides the hint; the mode selection moves the step on.
    garage().BuyVehical();
    // Checked before another frame runs. The scene change happens in that frame and takes the
    // controller with it, so garage() would have nothing to return.
    EXPECT_FALSE(shown(garage(), 3));
    EXPECT_EQ(store.getInt("TutStates"), 4);
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "ModeSelection");
}

TEST_F(MainMenuTutorial, StateOkAdvancesTheOkSteps) {
    struct Case {
        int before;
        int after;
        int overlay; // shown afterwards
    };
    const Case cases[] = {{12, 13, 6}, {14, 15, 8}};
    for (const Case& c : cases) {
        store.setInt("TutStates", c.before);
        // Only the first case opens the garage. The second writes step 14 under the running one,
        // so StateOK has to read the store at each call.
        if (!MainMenuController::instance(rt))
            open();
        MainMenuController& g = garage();
        // Lit by hand so that hiding it can be seen. In the second case overlay 6 is still lit
        // from the first and has to go too.
        g.TutStates[5]->object().setActive(true);
        g.StateOK();
        EXPECT_EQ(store.getInt("TutStates"), c.after) << c.before;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(shown(g, i), i == c.overlay) << c.before << " overlay " << i;
    }
}

TEST_F(MainMenuTutorial, OtherStepsAreLeftAlone) {
    // Step 7 belongs to none of the garage's own hints, so waiting, "Play" and StateOK must
    // neither move it nor light an overlay.
    store.setInt("TutStates", 7);
    open();
    wait(1.5f);
    press("Play");
    garage().StateOK();
    EXPECT_EQ(store.getInt("TutStates"), 7);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(shown(garage(), i)) << i;
}

TEST_F(MainMenuTutorial, UpgradeStepsRunThroughThePanel) {
    store.setInt("TutStates", 10);
    open();
    wait(1.1f);
    EXPECT_TRUE(shown(garage(), 2));
    press("Play");
    press("Upgrade");
    EXPECT_EQ(store.getInt("TutStates"), 11);
    EXPECT_FALSE(shown(garage(), 2));
    wait(0.6f);
    EXPECT_TRUE(shown(garage(), 4));
    // Enough coins for both upgrades below; the steps from 11 and 13 move on through a purchase.
    store.setInt("earn", 100000);
    press("speed");
    EXPECT_EQ(store.getInt("TutStates"), 12);
    EXPECT_FALSE(shown(garage(), 4));
    wait(0.3f);
    EXPECT_TRUE(shown(garage(), 5));
    press("StateOK");
    EXPECT_EQ(store.getInt("TutStates"), 13);
    EXPECT_TRUE(shown(garage(), 6));
    press("steering");
    EXPECT_EQ(store.getInt("TutStates"), 14);
    wait(0.3f);
    EXPECT_TRUE(shown(garage(), 7));
    press("StateOK");
    EXPECT_EQ(store.getInt("TutStates"), 15);
    EXPECT_TRUE(shown(garage(), 8));
    // The play services take the step on from 16 within the frame, so look before it runs.
    garage().ButtonClick(std::string("UpgradeExit"));
    EXPECT_EQ(store.getInt("TutStates"), 16);
    EXPECT_FALSE(shown(garage(), 8));
}

TEST_F(MainMenuTutorial, TheSameUpgradeOutsideTheTutorialLeavesItAlone) {
    store.setInt("TutStates", 5);
    // A stored score, even 0, keeps the garage from treating this as a first run.
    store.setInt("Score", 0);
    open();
    store.setInt("earn", 100000);
    press("Play");
    press("Upgrade");
    press("speed");
    wait(0.3f);
    EXPECT_EQ(store.getInt("TutStates"), 5);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(shown(garage(), i)) << i;
}

} // namespace
} // namespace rr
