/*
 * Enters the real scenes headlessly and checks that the pictures named by the tutorial's
 * transition table exist in them. For each screen, namedOn() collects the marks from the table,
 * and the test looks up that scene's controller and tests its picture references. The scene has to
 * be entered before the lookup, and a controller that is not found ends the test before it is
 * dereferenced.
 */
#include "garage/MainMenuController.h"
#include "menus/levelselection.h"
#include "menus/modeselection.h"
#include "platform/ui/Image.h"
#include "race/GamePlayController.h"
#include "shell/CareerMode.h"
#include "shell/Tutorial.h"
#include "tests/support/HeadlessGame.h"

#include <string>

namespace rr {
namespace {

using TutorialPictures = test::HeadlessGame;

// A row that names a picture its screen does not build would show the player nothing and leave
// the step waiting: every picture the tutorial names must be one the scene made.
std::vector<CoachMark> namedOn(TutorialScreen screen) {
    // A picture is collected whether a row hides or shows it, and once for each mention, so the
    // same one may be checked several times.
    std::vector<CoachMark> marks;
    for (const TutorialTransition& row : Tutorial::transitions())
        for (const std::optional<CoachMark>& mark : {row.hides, row.shows})
            if (mark && mark->screen == screen)
                marks.push_back(*mark);
    return marks;
}

// The lower bound is tested before the cast, since a negative index would turn into a huge
// unsigned one. An entry within range can still hold a null reference, which counts as not built.
template <class List> bool built(const List& pictures, int picture) {
    return picture >= 0 && static_cast<std::size_t>(picture) < pictures.size() &&
           pictures[static_cast<std::size_t>(picture)].get() != nullptr;
}

TEST_F(TutorialPictures, EveryPictureTheTutorialNamesIsBuiltInItsScene) {
    enterScene("Main");
    MainMenuController* garage = MainMenuController::instance(rt());
    ASSERT_NE(garage, nullptr);
    for (const CoachMark& mark : namedOn(TutorialScreen::Garage))
        EXPECT_TRUE(built(garage->TutStates, mark.picture)) << "garage picture " << mark.picture;

    enterScene("ModeSelection");
    modeselection* modes = rt().findObjectOfType<modeselection>();
    ASSERT_NE(modes, nullptr);
    // This screen has a single picture reference rather than a list, so 0 is the only index that
    // can be right.
    for (const CoachMark& mark : namedOn(TutorialScreen::ModeSelection))
        EXPECT_TRUE(mark.picture == 0 && modes->Tutstates.get()) << "mode picture " << mark.picture;

    // Each career mode names its own list and race scenes, so the same marks are checked again in
    // both.
    for (const CareerMode* mode : {&CareerMode::first(), &CareerMode::second()}) {
        enterScene(std::string(mode->listScene.name));
        levelselection* levels = rt().findObjectOfType<levelselection>();
        ASSERT_NE(levels, nullptr) << mode->listScene.name;
        for (const CoachMark& mark : namedOn(TutorialScreen::LevelSelection))
            EXPECT_TRUE(mark.picture == 0 && levels->Tutstates.get()) << mode->listScene.name;

        enterScene(std::string(mode->raceScene.name));
        GamePlayController* race = GamePlayController::instance(rt());
        ASSERT_NE(race, nullptr) << mode->raceScene.name;
        for (const CoachMark& mark : namedOn(TutorialScreen::Race))
            EXPECT_TRUE(built(race->tutStates, mark.picture))
                << mode->raceScene.name << " picture " << mark.picture;
    }
}

} // namespace
} // namespace rr
