/*
 * Runs the first-run tutorial from one table of transitions. advance reads the stored step, follow
 * collects the rows that an event triggers from there, and the steps those rows move to are
 * written back. The caller gets a TutorialMove, which it queries for pictures to hide or show and
 * for a time scale; nothing here touches the screen or the clock itself. Changing the tutorial's
 * course therefore mostly means editing rows, under the rule that a row never goes to an earlier
 * step.
 */
#include "shell/Tutorial.h"

#include "shell/StoreKeys.h"

#include <algorithm>
#include <iterator>

namespace rr {

namespace {

using Step = TutorialStep;
using Event = TutorialEvent;

constexpr CoachMark garage(int picture) {
    return {TutorialScreen::Garage, picture};
}
constexpr CoachMark race(int picture) {
    return {TutorialScreen::Race, picture};
}
constexpr CoachMark modeList{TutorialScreen::ModeSelection, 0};
constexpr CoachMark levelList{TutorialScreen::LevelSelection, 0};
constexpr std::optional<CoachMark> none{};
// Rows that end slow motion set this explicitly, because an empty time scale means no change.
constexpr float normalTime = 1.0f;

// The whole first run, in the order the player meets it.
constexpr TutorialTransition rows[] = {
    {Step::NotStarted, Event::GarageCue, Step::Welcome, none, garage(0), {}},
    {Step::Welcome, Event::GarageOk, Step::WelcomeRead, none, none, {}},
    {Step::WelcomeRead, Event::GarageCue, Step::PressPlay, none, garage(1), {}},
    {Step::PressPlay, Event::PlayPressed, Step::ShowroomOpened, garage(1), none, {}},
    {Step::ShowroomOpened, Event::PlayPressed, Step::ChooseCar, none, garage(3), {}},
    {Step::ChooseCar, Event::FreeCarChosen, Step::ChooseCar, garage(3), none, {}},
    {Step::ChooseCar, Event::ModeSelectionCue, Step::ChooseMode, none, modeList, {}},
    {Step::ChooseMode, Event::ModeChosen, Step::ChooseMode, modeList, none, {}},
    {Step::ChooseMode, Event::LevelSelectionCue, Step::ChooseLevelAndThrottle, none, levelList, {}},
    {Step::ChooseLevelAndThrottle,
     Event::LevelChosen,
     Step::ChooseLevelAndThrottle,
     levelList,
     none,
     {}},
    {Step::ChooseLevelAndThrottle, Event::RaceIntroEnded, Step::ChooseLevelAndThrottle, none,
     race(0), Tutorial::slowMotion},
    {Step::ChooseLevelAndThrottle, Event::ThrottlePressed, Step::Nitro, race(0), none, normalTime},
    {Step::Nitro, Event::NitroPicked, Step::Nitro, none, race(1), Tutorial::slowMotion},
    {Step::Nitro, Event::NitroPressed, Step::Claim, race(1), none, normalTime},
    {Step::Claim, Event::ClaimPanelShown, Step::Claim, none, race(2), Tutorial::slowMotion},
    {Step::Claim, Event::ClaimPressed, Step::NextLevel, race(2), none, normalTime},
    {Step::NextLevel, Event::ResultsShown, Step::NextLevel, none, race(3), {}},
    {Step::NextLevel, Event::NextPressed, Step::OpenUpgrades, none, race(3), {}},
    {Step::OpenUpgrades, Event::UpgradeCue, Step::OpenUpgrades, none, garage(2), {}},
    {Step::OpenUpgrades, Event::UpgradePressed, Step::UpgradeSpeed, garage(2), none, {}},
    {Step::UpgradeSpeed, Event::UpgradePanelCue, Step::UpgradeSpeed, none, garage(4), {}},
    {Step::UpgradeSpeed, Event::SpeedUpgraded, Step::SpeedUpgraded, garage(4), none, {}},
    {Step::SpeedUpgraded, Event::UpgradeBoughtCue, Step::SpeedUpgraded, none, garage(5), {}},
    {Step::SpeedUpgraded, Event::GarageOk, Step::UpgradeSteering, none, none, {}},
    // OK hides every garage picture first; at these two steps the current one comes back.
    {Step::UpgradeSteering, Event::GarageOk, Step::UpgradeSteering, none, garage(6), {}},
    {Step::UpgradeSteering, Event::SteeringUpgraded, Step::SteeringUpgraded, garage(6), none, {}},
    {Step::SteeringUpgraded, Event::UpgradeBoughtCue, Step::SteeringUpgraded, none, garage(7), {}},
    {Step::SteeringUpgraded, Event::GarageOk, Step::LeaveUpgrades, none, none, {}},
    {Step::LeaveUpgrades, Event::GarageOk, Step::LeaveUpgrades, none, garage(8), {}},
    {Step::LeaveUpgrades, Event::UpgradeExitPressed, Step::SignIn, garage(8), none, {}},
    {Step::SignIn, Event::PlayServicesFrame, Step::Finished, none, none, {}},
};

// Each pair of step and event occurs once in the table; if a pair were repeated, only its first
// row would be used. Null means the event has no effect at that step.
const TutorialTransition* rowFor(Step from, Event event) {
    for (const TutorialTransition& row : rows)
        if (row.from == from && row.event == event)
            return &row;
    return nullptr;
}

std::vector<CoachMark> marksOf(const TutorialMove& move, TutorialScreen screen, bool shownMarks) {
    std::vector<CoachMark> marks;
    for (const TutorialTransition* row : move.rows) {
        const std::optional<CoachMark>& mark = shownMarks ? row->shows : row->hides;
        if (mark && mark->screen == screen)
            marks.push_back(*mark);
    }
    return marks;
}

} // namespace

// A row that stays does not count as leaving. A Play press at PressPlay leaves both PressPlay and
// ShowroomOpened, but not ChooseCar, where it ends.
bool TutorialMove::left(TutorialStep step) const {
    for (const TutorialTransition* row : rows)
        if (row->from == step && row->to != step)
            return true;
    return false;
}

// The last row that sets a scale wins; none tells the caller to keep the current one.
std::optional<float> TutorialMove::timeScale() const {
    std::optional<float> scale;
    for (const TutorialTransition* row : rows)
        if (row->timeScale)
            scale = row->timeScale;
    return scale;
}

std::optional<bool> TutorialMove::leaves(const CoachMark& mark) const {
    std::optional<bool> on;
    for (const TutorialTransition* row : rows) {
        // Hiding is checked before showing, so a row that did both to one picture would leave it
        // shown, and later rows override earlier ones. An empty optional never equals a mark.
        if (row->hides == mark)
            on = false;
        if (row->shows == mark)
            on = true;
    }
    return on;
}

std::vector<CoachMark> TutorialMove::hidden(TutorialScreen screen) const {
    return marksOf(*this, screen, false);
}

std::vector<CoachMark> TutorialMove::shown(TutorialScreen screen) const {
    return marksOf(*this, screen, true);
}

std::int32_t Tutorial::stored() const {
    return progress.getInt(keys::TutStates);
}

std::optional<TutorialStep> Tutorial::step() const {
    // Presence is tested before the number, so an absent key gives NotStarted whatever getInt
    // returns for it.
    if (!progress.hasKey(keys::TutStates))
        return TutorialStep::NotStarted;
    const std::int32_t value = stored();
    // Accepts 0 to 17. A stored -1 or 18 gives none, so NotStarted can come only from an absent
    // key.
    if (value < static_cast<std::int32_t>(TutorialStep::Welcome) ||
        value > static_cast<std::int32_t>(TutorialStep::Finished))
        return std::nullopt;
    return static_cast<TutorialStep>(value);
}

bool Tutorial::interstitialsAllowed() const {
    // Compares the raw number, so 15 still holds interstitials back and 16 lets them through; a
    // number beyond the last step passes as well, although step gives none for it.
    return stored() > static_cast<std::int32_t>(TutorialStep::LeaveUpgrades);
}

bool Tutorial::finished() const {
    return stored() >= static_cast<std::int32_t>(TutorialStep::Finished);
}

TutorialMove Tutorial::follow(std::optional<TutorialStep> from, TutorialEvent event) {
    TutorialMove move;
    // With no valid step the move stays empty, and advance then writes nothing.
    if (!from)
        return move;
    // Every row moves forward or stays, so the chain ends within the table's length.
    for (std::size_t hop = 0; hop < std::size(rows); ++hop) {
        const TutorialTransition* row = rowFor(*from, event);
        if (!row)
            break;
        // Stores a pointer into the static table, so a TutorialMove can outlive the call that made
        // it.
        move.rows.push_back(row);
        // A staying row would match again on every pass, so it is recorded once and ends the
        // chain. OK at SpeedUpgraded follows the row to UpgradeSteering, then the staying row
        // there that shows garage picture 6.
        if (row->to == *from)
            break;
        from = row->to;
    }
    return move;
}

TutorialMove Tutorial::advance(TutorialEvent event) {
    TutorialMove move = follow(step(), event);
    // The whole chain is worked out before the first write. Rows that stay write nothing, and a
    // Play press at step 2 stores 3 and then 4.
    for (const TutorialTransition* row : move.rows)
        if (row->to != row->from)
            progress.setInt(keys::TutStates, static_cast<std::int32_t>(row->to));
    return move;
}

std::span<const TutorialTransition> Tutorial::transitions() {
    return rows;
}

std::vector<CoachMark> Tutorial::coachMarks(TutorialStep step) {
    std::vector<CoachMark> marks;
    // Matches on the step a row ends at, not where it starts: garage picture 0 belongs to Welcome,
    // because the row that shows it stores Welcome. Step 6 yields the level list's picture and
    // then race picture 0. The search through marks keeps a picture from being listed twice.
    for (const TutorialTransition& row : rows)
        if (row.to == step && row.shows &&
            std::find(marks.begin(), marks.end(), *row.shows) == marks.end())
            marks.push_back(*row.shows);
    return marks;
}

} // namespace rr
