/*
 * Checks the tutorial as a state machine whose current step is the number stored under
 * "TutStates". The firstRun table gives, for a stored number and an event, the number stored
 * afterwards, the pictures hidden and shown, and the time scale. One test walks the table row by
 * row, another tries the pairs it does not list, and a third plays the events in order on one
 * store. The rest cover numbers that are no step, the thresholds for interstitials and the end,
 * and the pictures that belong to each step.
 */
#include "shell/Tutorial.h"

#include "platform/store/KeyValueStore.h"
#include "shell/StoreKeyByName.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

using Event = TutorialEvent;
using Screen = TutorialScreen;

constexpr int missing = -1; // no "TutStates" stored yet

// The tests that expect nothing to happen loop over this list, so an event left out of it would go
// untried there.
const std::vector<Event> everyEvent{
    Event::GarageCue,         Event::GarageOk,           Event::PlayPressed,
    Event::FreeCarChosen,     Event::ModeSelectionCue,   Event::ModeChosen,
    Event::LevelSelectionCue, Event::LevelChosen,        Event::RaceIntroEnded,
    Event::ThrottlePressed,   Event::NitroPicked,        Event::NitroPressed,
    Event::ClaimPanelShown,   Event::ClaimPressed,       Event::ResultsShown,
    Event::NextPressed,       Event::UpgradeCue,         Event::UpgradePressed,
    Event::UpgradePanelCue,   Event::SpeedUpgraded,      Event::SteeringUpgraded,
    Event::UpgradeBoughtCue,  Event::UpgradeExitPressed, Event::PlayServicesFrame,
};

// One expected transition. The mark lists are compared in order, so a row with several marks must
// follow the screen order used by allMarks(). An empty timeScale means the move must report none,
// which differs from reporting 1.0.
struct Case {
    int from; // the stored number, or `missing`
    Event event;
    int to; // what is stored afterwards
    std::vector<CoachMark> hidden;
    std::vector<CoachMark> shown;
    std::optional<float> timeScale;
};

CoachMark garage(int picture) {
    return {Screen::Garage, picture};
}
CoachMark race(int picture) {
    return {Screen::Race, picture};
}
// These two screens have one picture each, so the index is fixed at 0.
const CoachMark modeList{Screen::ModeSelection, 0};
const CoachMark levelList{Screen::LevelSelection, 0};

// The first run as saved games hold it: the numbers may never change.
const std::vector<Case> firstRun{
    {missing, Event::GarageCue, 0, {}, {garage(0)}, {}},
    {0, Event::GarageOk, 1, {}, {}, {}},
    {1, Event::GarageCue, 2, {}, {garage(1)}, {}},
    {2, Event::PlayPressed, 4, {garage(1)}, {garage(3)}, {}},
    {3, Event::PlayPressed, 4, {}, {garage(3)}, {}},
    {4, Event::FreeCarChosen, 4, {garage(3)}, {}, {}},
    {4, Event::ModeSelectionCue, 5, {}, {modeList}, {}},
    {5, Event::ModeChosen, 5, {modeList}, {}, {}},
    {5, Event::LevelSelectionCue, 6, {}, {levelList}, {}},
    {6, Event::LevelChosen, 6, {levelList}, {}, {}},
    {6, Event::RaceIntroEnded, 6, {}, {race(0)}, 0.3f},
    {6, Event::ThrottlePressed, 7, {race(0)}, {}, 1.0f},
    {7, Event::NitroPicked, 7, {}, {race(1)}, 0.3f},
    {7, Event::NitroPressed, 8, {race(1)}, {}, 1.0f},
    {8, Event::ClaimPanelShown, 8, {}, {race(2)}, 0.3f},
    {8, Event::ClaimPressed, 9, {race(2)}, {}, 1.0f},
    {9, Event::ResultsShown, 9, {}, {race(3)}, {}},
    {9, Event::NextPressed, 10, {}, {race(3)}, {}},
    {10, Event::UpgradeCue, 10, {}, {garage(2)}, {}},
    {10, Event::UpgradePressed, 11, {garage(2)}, {}, {}},
    {11, Event::UpgradePanelCue, 11, {}, {garage(4)}, {}},
    {11, Event::SpeedUpgraded, 12, {garage(4)}, {}, {}},
    {12, Event::UpgradeBoughtCue, 12, {}, {garage(5)}, {}},
    {12, Event::GarageOk, 13, {}, {garage(6)}, {}},
    {13, Event::GarageOk, 13, {}, {garage(6)}, {}},
    {13, Event::SteeringUpgraded, 14, {garage(6)}, {}, {}},
    {14, Event::UpgradeBoughtCue, 14, {}, {garage(7)}, {}},
    {14, Event::GarageOk, 15, {}, {garage(8)}, {}},
    {15, Event::GarageOk, 15, {}, {garage(8)}, {}},
    {15, Event::UpgradeExitPressed, 16, {garage(8)}, {}, {}},
    {16, Event::PlayServicesFrame, 17, {}, {}, {}},
};

std::string describe(int from, Event event) {
    return "at " + std::to_string(from) + ", event " + std::to_string(static_cast<int>(event));
}

// Joins the marks of the four screens into one list, because a move is asked for its marks screen
// by screen. A mark that turns up on an unexpected screen therefore still breaks the comparison.
std::vector<CoachMark> allMarks(const TutorialMove& move, bool shown) {
    std::vector<CoachMark> marks;
    for (Screen screen :
         {Screen::Garage, Screen::ModeSelection, Screen::LevelSelection, Screen::Race})
        for (const CoachMark& mark : shown ? move.shown(screen) : move.hidden(screen))
            marks.push_back(mark);
    return marks;
}

// A store of its own for each case, so that `missing` really is a store without the key.
class TutorialTest : public ::testing::Test {
  protected:
    // Declared before the ProgressStore built on it: members are destroyed in reverse order, so
    // the wrapper goes first.
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    std::unique_ptr<ProgressStore> store = std::make_unique<ProgressStore>(*kv);

    // Builds a new Tutorial for each call, so whatever one call leaves for the next has to pass
    // through the store.
    Tutorial tutorial() { return Tutorial(*store); }
    void storeStep(int value) {
        // The wrapper is dropped before the store it refers to is replaced.
        store.reset();
        kv = KeyValueStore::inMemory();
        store = std::make_unique<ProgressStore>(*kv);
        if (value != missing)
            store->setInt("TutStates", value);
    }
    int storedStep() const {
        return store->hasKey("TutStates") ? store->getInt("TutStates") : missing;
    }
};

TEST_F(TutorialTest, EveryTransitionStoresItsStepAndShowsItsPictures) {
    for (const Case& c : firstRun) {
        storeStep(c.from);
        // For example, PlayPressed at 2 must leave 4 stored, hide garage picture 1 and show
        // picture 3. The row for 3 expects the same step and picture but hides nothing.
        const TutorialMove move = tutorial().advance(c.event);
        const std::string where = describe(c.from, c.event);
        EXPECT_TRUE(move.happened()) << where;
        EXPECT_EQ(storedStep(), c.to) << where;
        EXPECT_EQ(allMarks(move, false), c.hidden) << where;
        EXPECT_EQ(allMarks(move, true), c.shown) << where;
        EXPECT_EQ(move.timeScale(), c.timeScale) << where;
    }
}

TEST_F(TutorialTest, NoOtherEventMovesAStepOrTouchesAPicture) {
    // Starts at -1, which is `missing`, so the empty store is tried too: 19 starting points times
    // 24 events, less the 31 pairs in the table, leaves 425.
    for (int from = missing; from <= 17; ++from)
        for (Event event : everyEvent) {
            bool listed = false;
            for (const Case& c : firstRun)
                listed = listed || (c.from == from && c.event == event);
            if (listed)
                continue;
            storeStep(from);
            const TutorialMove move = tutorial().advance(event);
            const std::string where = describe(from, event);
            EXPECT_FALSE(move.happened()) << where;
            EXPECT_EQ(storedStep(), from) << where;
        }
}

TEST_F(TutorialTest, AStoredNumberThatIsNoStepIsLeftAsItIs) {
    for (int value : {-1, 18, 99, -2147483647 - 1}) {
        // storeStep(-1) would leave the key out, so a valid step is stored first and then
        // overwritten directly.
        storeStep(0);
        store->setInt("TutStates", value); // -1 stored is not the same as nothing
        EXPECT_EQ(tutorial().step(), std::nullopt) << value;
        for (Event event : everyEvent) {
            EXPECT_FALSE(tutorial().advance(event).happened()) << value;
            EXPECT_EQ(store->getInt("TutStates"), value);
        }
    }
    storeStep(missing);
    EXPECT_EQ(tutorial().step(), TutorialStep::NotStarted);
    storeStep(0);
    EXPECT_EQ(tutorial().step(), TutorialStep::Welcome) << "0 stored is not the same as nothing";
}

TEST_F(TutorialTest, InterstitialsWaitForTheUpgradeLessonAndTheEndIsSeventeen) {
    struct Row {
        int stored;
        bool interstitials;
        bool finished;
    };
    // The limits are compared as numbers: 16 allows interstitials, 17 also counts as finished, and
    // 40 passes both although it lies beyond the last step. A negative number passes neither.
    for (const Row& r :
         {Row{missing, false, false}, Row{0, false, false}, Row{15, false, false},
          Row{16, true, false}, Row{17, true, true}, Row{40, true, true}, Row{-5, false, false}}) {
        storeStep(r.stored);
        EXPECT_EQ(tutorial().interstitialsAllowed(), r.interstitials) << r.stored;
        EXPECT_EQ(tutorial().finished(), r.finished) << r.stored;
    }
}

// The events in the order a new player meets them lead from nothing stored to the end; the one
// step not kept between two events is 3, which the Play press passes through.
TEST_F(TutorialTest, TheFirstRunInThePlayersOrderReachesTheEnd) {
    // The order matters, since an event counts only at the steps that list it. GarageCue comes
    // twice, first storing 0 and later moving 1 to 2, and GarageOk is used at 0, 12 and 14.
    const std::vector<Event> played{
        Event::GarageCue,         Event::GarageOk,          Event::GarageCue,
        Event::PlayPressed,       Event::FreeCarChosen,     Event::ModeSelectionCue,
        Event::ModeChosen,        Event::LevelSelectionCue, Event::LevelChosen,
        Event::RaceIntroEnded,    Event::ThrottlePressed,   Event::NitroPicked,
        Event::NitroPressed,      Event::ClaimPanelShown,   Event::ClaimPressed,
        Event::ResultsShown,      Event::NextPressed,       Event::UpgradeCue,
        Event::UpgradePressed,    Event::UpgradePanelCue,   Event::SpeedUpgraded,
        Event::UpgradeBoughtCue,  Event::GarageOk,          Event::SteeringUpgraded,
        Event::UpgradeBoughtCue,  Event::GarageOk,          Event::UpgradeExitPressed,
        Event::PlayServicesFrame,
    };
    // The fixture's store is still empty here, so the path begins with `missing`.
    std::vector<int> visited{storedStep()};
    for (Event event : played) {
        // Stops at the first event that does nothing, because the later ones depend on the step it
        // should have reached.
        ASSERT_TRUE(tutorial().advance(event).happened()) << describe(visited.back(), event);
        // Events that keep the step add no entry: FreeCarChosen leaves 4 stored, so 4 appears once
        // in the path.
        if (storedStep() != visited.back())
            visited.push_back(storedStep());
    }
    EXPECT_EQ(visited, (std::vector<int>{missing, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                         16, 17}));
    EXPECT_TRUE(tutorial().finished());
}

// Asks for the pictures by step alone, without a store or an event. Some steps span two screens
// and list a mark for each: race picture 3 belongs to NextLevel and also to OpenUpgrades, as
// NextPressed shows it again while moving from 9 to 10.
TEST(TutorialCoachMarks, EachStepShowsItsScreensPictures) {
    struct Row {
        TutorialStep step;
        std::vector<CoachMark> marks;
    };
    const std::vector<Row> rows{
        {TutorialStep::Welcome, {garage(0)}},
        {TutorialStep::WelcomeRead, {}},
        {TutorialStep::PressPlay, {garage(1)}},
        {TutorialStep::ChooseCar, {garage(3)}},
        {TutorialStep::ChooseMode, {modeList}},
        {TutorialStep::ChooseLevelAndThrottle, {levelList, race(0)}},
        {TutorialStep::Nitro, {race(1)}},
        {TutorialStep::Claim, {race(2)}},
        {TutorialStep::NextLevel, {race(3)}},
        {TutorialStep::OpenUpgrades, {race(3), garage(2)}},
        {TutorialStep::UpgradeSpeed, {garage(4)}},
        {TutorialStep::SpeedUpgraded, {garage(5)}},
        {TutorialStep::UpgradeSteering, {garage(6)}},
        {TutorialStep::SteeringUpgraded, {garage(7)}},
        {TutorialStep::LeaveUpgrades, {garage(8)}},
        {TutorialStep::SignIn, {}},
        {TutorialStep::Finished, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Tutorial::coachMarks(r.step), r.marks) << static_cast<int>(r.step);
}

} // namespace
} // namespace rr
