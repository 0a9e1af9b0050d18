/*
 * Sends taps and Esc through a PlayerFinger, which also reports what a tap would reach, to check
 * what the menus' tutorial pictures block. TutStates picks the case: 4 for the mode screen's
 * picture, 5 for the level list's, 17 for none.
 */
#include "MenuFixture.h"
#include "tests/support/PlayerFinger.h"

namespace rr::testing {
namespace {

using rr::test::PlayerFinger;

// The mode screen's and the level list's tutorial pictures let the finger through to the one
// choice they point at and cover the rest; Esc goes back to the garage once no picture shows.
class MenuTutorialInput : public MenuTest {
  protected:
    PlayerFinger finger{rt};
};

TEST_F(MenuTutorialInput, TheModeScreensPictureLetsTheFirstCareerModeThroughAlone) {
    store().setInt("TutStates", 4);
    store().setInt("ADD", 0);
    open("ModeSelection");
    runFor(1.1);
    ASSERT_TRUE(active("Tutstates"));
    EXPECT_TRUE(finger.reachable("LevelSelction"));
    // Comparing the reason, not just a failed tap, shows that the picture itself is in the way.
    for (const char* covered : {"LevelSelctionImpossibe", "FreeMode", "back"})
        EXPECT_EQ(finger.whyNot(covered), "covered by \"Tutstates\"") << covered;
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    finger.escape();
    EXPECT_TRUE(loads.empty()) << "Esc left the screen under the picture";
    // The same tap closes the picture and presses the button under it.
    EXPECT_TRUE(finger.tap("LevelSelction", step));
    EXPECT_FALSE(active("Tutstates"));
    runFor(0.1);
    EXPECT_EQ(loads, std::vector<std::string>{"LevelSelction"});
}

TEST_F(MenuTutorialInput, TheLevelListsPictureLetsLevelOneThroughAlone) {
    store().setInt("TutStates", 5);
    open("LevelSelction");
    runFor(0.8);
    ASSERT_TRUE(active("Tutstates"));
    EXPECT_TRUE(finger.reachable("Level1"));
    EXPECT_EQ(finger.landsOn("backBtn"), nullptr);
    EXPECT_EQ(finger.backButton(), nullptr) << finger.backName();
    finger.escape();
    EXPECT_TRUE(loads.empty()) << "Esc left the list under the picture";
    EXPECT_TRUE(finger.tap("Level1", step));
    EXPECT_FALSE(active("Tutstates"));
    // Level1 is index 0; it reacts on this fresh store because the first level is open at an
    // unlock value of 0.
    EXPECT_EQ(store().getInt("SelectedLevel"), 0);
    EXPECT_TRUE(active("Loading"));
}

TEST_F(MenuTutorialInput, EscGoesBackToTheGarageFromTheModeScreenAndBothLevelLists) {
    store().setInt("TutStates", 17);
    for (const char* screen : {"ModeSelection", "LevelSelction", "LevelSelctionImpossibe"}) {
        SCOPED_TRACE(screen);
        open(screen);
        // As long as the longest wait for a picture above, so one shown by mistake would block Esc
        // here.
        runFor(1.1);
        EXPECT_EQ(finger.backName(), screen == std::string("ModeSelection") ? "back" : "backBtn");
        finger.escape();
        runFor(0.1);
        EXPECT_EQ(loads, std::vector<std::string>{"Main"});
    }
}

} // namespace
} // namespace rr::testing
