/*
 * Builds the panels laid over a race: pause, fail, revive, results, the like, rate and car offers,
 * and the tutorial overlays. They are created hidden, and their objects and labels are stored in
 * the race controller, which reacts to the buttons through its member functions. `panels` has to
 * run before `tutorials`, since it returns the two result buttons that the later tutorial steps
 * point at, and the overlays must be drawn above the panels.
 */
#include "scenes/RacePanels.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "race/GamePlayController.h"
#include "race/PanelPopIn.h"
#include "scenes/ScreenKit.h"
#include "shell/DeviceWords.h"

#include <string>

namespace rr {

namespace {

constexpr UiColor card = RacePanels::card;
constexpr UiColor gold = RacePanels::gold;
constexpr UiColor green = RacePanels::green;
constexpr UiColor grey = RacePanels::grey;
constexpr UiColor shade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr UiColor choice{0.2f, 0.45f, 0.85f, 1.0f};
// Centred in the 1280 by 720 layout: (1280 - 600) / 2 = 340 and (720 - 360) / 2 = 180.
constexpr UiRect panelBox{340, 180, 600, 360};

SceneObject& hidden(SceneObject& o) {
    o.setActive(false);
    return o;
}

// Returns the box, so callers place their buttons relative to its corner, but what gets hidden is
// the dimming backdrop around it. To show or hide the whole panel, callers store `box.parent()`;
// storing the box itself would leave the backdrop hidden and nothing would appear.
SceneObject& modal(SceneObject& canvas, const std::string& name, const std::string& title) {
    Image& dim = ScreenKit::backdrop(canvas, name, shade);
    Image& box = ScreenKit::panel(dim.object(), name + "Box", panelBox, card);
    ScreenKit::label(box.object(), name + "Title", {0, 24, 600, 60}, title, 44.0f);
    hidden(dim.object());
    return box.object();
}

// Resume carries the `back` flag, so the back action closes the pause instead of leaving the race.
// The three steering buttons are also stored one by one, which lets the controller reach each
// choice by itself.
void pauseMenu(SceneObject& canvas, GamePlayController& race) {
    SceneObject& box = modal(canvas, "PausPanel", "Paused");
    RacePanels::button(box, race, "Resume", {150, 76, 300, 60}, "Resume", green,
                       &GamePlayController::resumePressed)
        .back = true;
    RacePanels::button(box, race, "Restart", {150, 144, 300, 52}, "Restart", grey,
                       &GamePlayController::restartPressed);
    RacePanels::button(box, race, "Home", {150, 204, 300, 52}, "Garage", grey,
                       &GamePlayController::homePressed);
    ScreenKit::label(box, "SteeringTitle", {0, 262, 600, 30}, "Steering", 24.0f);
    race.tildaybtn = &RacePanels::button(box, race, "Tilday", {40, 296, 160, 50}, "Tilt", choice,
                                         &GamePlayController::tiltChosen)
                          .object();
    race.steeringbtn = &RacePanels::button(box, race, "Steering", {220, 296, 160, 50}, "Wheel",
                                           choice, &GamePlayController::wheelChosen)
                            .object();
    race.LRbtn = &RacePanels::button(box, race, "LRbtn", {400, 296, 160, 50}, "Arrows", choice,
                                     &GamePlayController::arrowsChosen)
                      .object();
    race.pausPanel = box.parent();
}

// The names "Restart" and "Home" occur on the pause and results panels too, so a search by name
// has to start from the right panel.
void failMenu(SceneObject& canvas, GamePlayController& race) {
    SceneObject& box = modal(canvas, "FailPanel", "You fell!");
    ScreenKit::label(box, "FailText", {0, 110, 600, 40}, "Try the level again", 28.0f);
    RacePanels::button(box, race, "Restart", {150, 190, 300, 64}, "Restart", green,
                       &GamePlayController::restartPressed);
    RacePanels::button(box, race, "Home", {150, 270, 300, 56}, "Garage", grey,
                       &GamePlayController::homePressed);
    race.failPanel = box.parent();
    // The revive offer stays hidden: nothing in the race offers it.
    SceneObject& revive = modal(canvas, "RevivePanel", "Revive?");
    RacePanels::button(revive, race, "Revive", {150, 190, 300, 64}, "Watch a video", green,
                       &GamePlayController::revivePressed);
    Image& fill = ScreenKit::panel(revive, "ReviveFill", {150, 280, 300, 16}, gold);
    race.reviveFill = &fill;
    race.RevivePanel = revive.parent();
}

// Makes its own box instead of using `modal`, because the results need 700 units of width and a
// pop-in. The script for that sits on the backdrop and targets the box, so the shade itself is not
// what moves.
RacePanels::ResultButtons completePanel(SceneObject& canvas, GamePlayController& race) {
    Image& dim = ScreenKit::backdrop(canvas, "CompletePanel", shade);
    Image& box = ScreenKit::panel(dim.object(), "CompleteBox", {290, 180, 700, 360}, card);
    dim.object().add<PanelPopIn>().target = &box;
    SceneObject& b = box.object();
    ScreenKit::label(b, "CompleteTitle", {0, 10, 700, 56}, "Level complete!", 44.0f).color = gold;
    for (std::size_t i = 0; i < race.starsprite.size(); ++i) {
        // Slots are 80 wide on a step of 120. Three of them run from 190 to 510, which leaves 190
        // on both sides of the 700 wide box.
        const float x = 190.0f + 120.0f * static_cast<float>(i);
        Image& empty = ScreenKit::panel(b, "StarSlot" + std::to_string(i + 1), {x, 66, 80, 80},
                                        {1, 1, 1, 0.5f});
        empty.picture = std::string(IconNames::starEmpty);
        // The gold star is a child of the empty one with the same size, so showing it covers the
        // slot exactly, and an unearned star needs no work.
        Image& won =
            ScreenKit::panel(empty.object(), "Star" + std::to_string(i + 1), {0, 0, 80, 80}, gold);
        won.picture = std::string(IconNames::star);
        hidden(won.object());
        race.starsprite[i] = &won;
    }
    ScreenKit::label(b, "TimeTitle", {60, 150, 200, 40}, "Time", 28.0f);
    race.timetext = &ScreenKit::label(b, "TimeText", {60, 182, 200, 50}, "0 : 00", 40.0f);
    ScreenKit::label(b, "CoinsTitle", {250, 150, 200, 40}, "Coins", 28.0f);
    race.coinsText = &ScreenKit::label(b, "CoinsText", {250, 182, 200, 50}, "0", 40.0f);
    ScreenKit::label(b, "ScoreTitle", {440, 150, 200, 40}, "Score", 28.0f);
    race.scoreText = &ScreenKit::label(b, "ScoreText", {440, 182, 200, 50}, "0", 40.0f);

    // The claim buttons and the row after the claim occupy the same area of the box, so they must
    // not be visible together. The panel starts with this row shown and the other hidden, and the
    // controller gets both to swap them.
    SceneObject& claimRow = b.addChild("ClaimButtons");
    Button& claim = RacePanels::button(claimRow, race, "Claim", {60, 246, 270, 96}, "Claim", green,
                                       &GamePlayController::claimPressed);
    race.cliamText[0] =
        &ScreenKit::label(claim.object(), "ClaimCoins", {0, 56, 270, 36}, "0", 30.0f);
    Button& twice =
        RacePanels::button(claimRow, race, "Claim*2", {370, 246, 270, 96}, "Claim x2",
                           {0.85f, 0.5f, 0.1f, 1}, &GamePlayController::claimTwicePressed);
    race.cliamText[1] =
        &ScreenKit::label(twice.object(), "ClaimCoins2", {0, 56, 270, 36}, "0", 30.0f);
    race.hideClaimButton = &claimRow;

    SceneObject& after = hidden(b.addChild("AfterClaim"));
    // Esc over the paid results goes on to the level list, the way back that neither pays nor
    // asks for an ad; before the claim it does nothing (both claims pay, one asks for a video).
    Button& next = RacePanels::button(after, race, "Next", {420, 256, 220, 80}, "Next", green,
                                      &GamePlayController::nextPressed);
    next.back = true;
    RacePanels::button(after, race, "Restart", {240, 266, 160, 60}, "Replay", grey,
                       &GamePlayController::restartPressed);
    RacePanels::button(after, race, "Home", {60, 266, 160, 60}, "Garage", grey,
                       &GamePlayController::homePressed);
    race.onClaimActiveButtons = &after;
    // Only the backdrop is hidden at the end; the claim row inside keeps its own active state and
    // appears along with the panel.
    race.completePanel = &hidden(dim.object());
    return {&claim, &next};
}

// In all three offers the refusal carries the `back` flag, so backing out counts as a no and does
// not open a store page or leave for the garage.
void offers(SceneObject& canvas, GamePlayController& race) {
    SceneObject& like = modal(canvas, "LikePanel", "Enjoying Ramp Rush?");
    RacePanels::button(like, race, "LikeYes", {80, 250, 200, 70}, "Yes!", green,
                       &GamePlayController::likeYes);
    RacePanels::button(like, race, "LikeNo", {320, 250, 200, 70}, "Not really", grey,
                       &GamePlayController::likeNo)
        .back = true;
    race.likePanel = like.parent();
    SceneObject& rate = modal(canvas, "RateusPanel", "Rate us?");
    ScreenKit::label(rate, "RateText", {0, 120, 600, 40}, "A good word helps a lot", 28.0f);
    RacePanels::button(rate, race, "Yes", {80, 250, 200, 70}, "Rate now", green,
                       &GamePlayController::rateYes);
    RacePanels::button(rate, race, "No", {320, 250, 200, 70}, "Later", grey,
                       &GamePlayController::rateNo)
        .back = true;
    race.rateusPanel = rate.parent();
    SceneObject& civic = modal(canvas, "CivicUnlockPanel", "A faster car?");
    ScreenKit::label(civic, "CivicText", {0, 120, 600, 40}, "You can buy the next car now", 28.0f);
    RacePanels::button(civic, race, "CivicYes", {80, 250, 200, 70}, "To the garage", green,
                       &GamePlayController::civicYes);
    RacePanels::button(civic, race, "CivicNo", {320, 250, 200, 70}, "Keep racing", grey,
                       &GamePlayController::civicNo)
        .back = true;
    race.CivicUnlockPanel = civic.parent();
}

// A tutorial picture dims the race but for the control it asks for, which keeps taking the
// finger, the keys and the pad through the hole.
Image& tutorial(SceneObject& canvas, int step, Widget* pointed, UiRect hand,
                const DeviceWords::Lines& lines) {
    Image& overlay =
        ScreenKit::backdrop(canvas, "RaceTutorial" + std::to_string(step), {0, 0, 0, 0.3f});
    overlay.spotlight = pointed;
    Image& pointer = ScreenKit::panel(overlay.object(), "TutorialHand", hand, gold);
    pointer.picture = std::string(IconNames::hand);
    Label& text =
        ScreenKit::label(overlay.object(), "TutorialText", {240, 300, 800, 50}, lines.mouse, 34.0f);
    text.color = gold;
    text.object().add<DeviceWords>().lines = lines;
    hidden(overlay.object());
    return overlay;
}

// Gives null when the child is missing or has no widget. The result goes straight into an
// overlay's spotlight, so renaming a control raises no error here; the tutorial merely loses its
// target.
Widget* widgetNamed(SceneObject& parent, std::string_view name) {
    SceneObject* found = parent.findChild(name);
    return found ? found->get<Widget>() : nullptr;
}

} // namespace

// Takes a controller member function, so a new button needs a method there with no arguments and
// no result. The button is returned so that callers can set `back` or keep its object.
Button& RacePanels::button(SceneObject& parent, GamePlayController& race, const std::string& name,
                           UiRect rect, const std::string& caption, UiColor color,
                           void (GamePlayController::*pressed)()) {
    Button& made = ScreenKit::bound(parent, name, rect, caption, race, pressed);
    made.color = color;
    return made;
}

RacePanels::ResultButtons RacePanels::panels(SceneObject& canvas, GamePlayController& race) {
    pauseMenu(canvas, race);
    failMenu(canvas, race);
    const ResultButtons results = completePanel(canvas, race);
    offers(canvas, race);
    return results;
}

// The throttle is looked up under `controls` and the nitro button under `canvas`, so both must
// exist under those names before this runs. The index in `tutStates` matches the step number in
// the overlay's name.
void RacePanels::tutorials(SceneObject& canvas, SceneObject& controls, const ResultButtons& results,
                           GamePlayController& race) {
    // The keys and the pad work the pedal and the nitro themselves; the pad's nitro button is
    // named beside the on-screen one.
    const DeviceWords::Lines pedal{"Hold the pedal to drive", "Hold the pedal to drive",
                                   "Hold Up to drive", "Hold the right trigger to drive"};
    const DeviceWords::Lines boost{"Hold the nitro button", "Hold the nitro button",
                                   "Hold Space for nitro", "Hold the nitro button"};
    race.tutStates[0] =
        &tutorial(canvas, 0, widgetNamed(controls, "Throttle"), {1130, 440, 90, 90}, pedal);
    race.tutStates[1] =
        &tutorial(canvas, 1, widgetNamed(canvas, "NOS"), {1080, 330, 90, 90}, boost);
    // The hand is in canvas units while the button is relative to the results box. Claim lies at
    // 290 + 60 = 350 across and 180 + 246 = 426 down and ends at 522, so a hand at 420, 480
    // overlaps its lower part. Moving the box or the button means moving the hand.
    race.tutStates[2] = &tutorial(canvas, 2, results.claim, {420, 480, 90, 90},
                                  DeviceWords::pointer("Claim your reward"));
    // This button sits in the row that stays hidden until the reward is claimed, so the step makes
    // sense only after the one before it.
    race.tutStates[3] = &tutorial(canvas, 3, results.next, {820, 470, 90, 90},
                                  DeviceWords::pointer("On to the next level"));
}

} // namespace rr
