#pragma once

#include "shell/ProgressStore.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rr {

// The first-run tutorial's steps, named after what each one teaches. The numbers are what the
// store holds under "TutStates" (saved games and the first-run script rely on them): never
// renumber a step.
enum class TutorialStep : std::int32_t {
    NotStarted = -1, // nothing stored yet; never written
    Welcome = 0,     // the garage's welcome picture, until its OK
    WelcomeRead = 1, // OK pressed; the garage shows the Play picture next
    PressPlay = 2,
    ShowroomOpened = 3, // passed within the Play press
    ChooseCar = 4,      // the free car; the mode selection moves on when it opens
    ChooseMode = 5,
    ChooseLevelAndThrottle = 6, // the level list's picture, then the race's throttle picture
    Nitro = 7,                  // pick up a nitro, then press the nitro button
    Claim = 8,
    NextLevel = 9,
    OpenUpgrades = 10,
    UpgradeSpeed = 11,
    SpeedUpgraded = 12, // OK on the upgrade screen's picture
    UpgradeSteering = 13,
    SteeringUpgraded = 14, // OK on the upgrade screen's picture
    LeaveUpgrades = 15,
    SignIn = 16, // the play services sign the player in
    Finished = 17,
};

// What the game tells the tutorial; each event moves or shows only where the table says.
enum class TutorialEvent {
    GarageCue, // the garage's delayed call: 0.5 s after it opens, 0.05 s after the welcome's OK
    GarageOk,  // the OK button of any garage tutorial picture
    PlayPressed,
    FreeCarChosen,
    ModeSelectionCue,  // 1 s after the mode selection opens
    ModeChosen,        // a career mode's button
    LevelSelectionCue, // 0.7 s after the level list opens
    LevelChosen,
    RaceIntroEnded,
    ThrottlePressed, // the first frame with the throttle at 0.1 or more
    NitroPicked,
    NitroPressed,
    ClaimPanelShown,
    ClaimPressed,
    ResultsShown, // the results paid, after Claim
    NextPressed,
    UpgradeCue, // 1 s after the garage opens
    UpgradePressed,
    UpgradePanelCue,  // 0.5 s after the upgrade panel opens
    SpeedUpgraded,    // car 0's first top-speed step
    SteeringUpgraded, // car 0's first steering step
    UpgradeBoughtCue, // 0.2 s after one of those two purchases
    UpgradeExitPressed,
    PlayServicesFrame,
};

// The screen whose tutorial pictures a coach mark is one of.
enum class TutorialScreen { Garage, ModeSelection, LevelSelection, Race };

// One tutorial picture: the garage has nine, the race four, each menu one (picture 0).
struct CoachMark {
    TutorialScreen screen;
    int picture;
    bool operator==(const CoachMark&) const = default;
};

// One row of the tutorial: at `from`, `event` stores `to` (or stays, when they are equal),
// hides and shows the given pictures and sets the time scale.
struct TutorialTransition {
    TutorialStep from;
    TutorialEvent event;
    TutorialStep to;
    std::optional<CoachMark> hides;
    std::optional<CoachMark> shows;
    std::optional<float> timeScale;
};

// What one event did: the rows it followed, in order. An event follows a row from the step it
// finds, then a row from the step that row stored, and so on (one Play press goes from 2 through
// 3 to 4; one OK at 12 stores 13 and shows 13's picture); a row that stays ends the chain.
struct TutorialMove {
    std::vector<const TutorialTransition*> rows;

    bool happened() const { return !rows.empty(); }
    bool left(TutorialStep step) const;
    std::optional<float> timeScale() const;
    // Whether the move leaves `mark` shown (true) or hidden (false); none when it leaves it be.
    std::optional<bool> leaves(const CoachMark& mark) const;
    // The pictures of `screen` that this move hides and shows, in the order of the rows.
    std::vector<CoachMark> hidden(TutorialScreen screen) const;
    std::vector<CoachMark> shown(TutorialScreen screen) const;
};

// The one place that reads and writes the tutorial's step in the progress store.
class Tutorial {
  public:
    // Time scale of the race's tutorial pictures.
    static constexpr float slowMotion = 0.3f;

    explicit Tutorial(ProgressStore& store) : progress(store) {}

    // NotStarted while nothing is stored; none for a stored number that is no step (an edited
    // store), which no event moves.
    std::optional<TutorialStep> step() const;
    // Interstitials wait until the upgrade lesson is over (any stored number above it).
    bool interstitialsAllowed() const;
    // The tutorial is over (the stored number is at its last step or above).
    bool finished() const;

    // Follows the event's rows from the stored step, writing each step a row stores.
    TutorialMove advance(TutorialEvent event);

    static std::span<const TutorialTransition> transitions();
    // The pictures that the rows show while the player is at `step`.
    static std::vector<CoachMark> coachMarks(TutorialStep step);

  private:
    // The rows, without a store: what `event` does at `from`.
    static TutorialMove follow(std::optional<TutorialStep> from, TutorialEvent event);
    std::int32_t stored() const;

    ProgressStore& progress;
};

} // namespace rr
