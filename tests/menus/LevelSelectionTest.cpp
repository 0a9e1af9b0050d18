/*
 * Opens the two career level lists and checks them against the store: which levels an unlock value
 * lets through, which keys opening and clicking write, when the race loads, where the list scrolls
 * to, and when the tutorial picture and the music come and go. Tests put values in the store, call
 * open(), then press buttons and step frames. Levels are indexes from 0 in the store and in the
 * helpers here, while button and lock names count from 1.
 */
#include "MenuFixture.h"
#include "shell/StoreKeyByName.h"

#include "platform/ui/ScrollRect.h"

#include <array>
#include <cmath>
#include <cstdint>

using namespace rr;
using namespace rr::testing;

namespace {

// Index to button name: level(0) is "Level1" and level(19) is "Level20".
std::string level(int index) {
    return "Level" + std::to_string(index + 1);
}

class LevelSelectionTest : public MenuTest {
  protected:
    // The levels whose buttons react, by index.
    std::vector<int> pressableLevels() {
        // A level counts when exactly one button of its name can be pressed, so a missing or
        // doubled button drops out just as a locked one does.
        std::vector<int> out;
        for (int i = 0; i < levelselection::levelCount; ++i)
            if (pressable(level(i)))
                out.push_back(i);
        return out;
    }
    std::vector<int> shownLocks() {
        std::vector<int> out;
        for (int i = 0; i < levelselection::levelCount; ++i)
            if (active("Lock" + std::to_string(i + 1)))
                out.push_back(i);
        return out;
    }
    // Both ends are included, and from > to gives an empty list: range(20, 19) stands for no locks
    // at all.
    std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }
};

TEST_F(LevelSelectionTest, AFreshStoreSeedsTheLevelKeysAndOffersOnlyTheFirstLevel) {
    open("LevelSelction");
    ProgressStore s = store();
    for (const char* key : {"Unlock", "SelectedLevel", "Unlock1", "SelectedLevel1"}) {
        EXPECT_TRUE(s.hasKey(storeKeyByName(key))) << key;
        EXPECT_EQ(s.getInt(storeKeyByName(key)), 0) << key;
    }
    for (const char* key : {"ContainerPos", "ContainerPos1"}) {
        KeyValueStore::Type type{};
        ASSERT_TRUE(kv->typeOf(key, type)) << key;
        EXPECT_EQ(type, KeyValueStore::Type::Float) << key;
    }
    EXPECT_EQ(pressableLevels(), std::vector<int>{0});
    EXPECT_EQ(shownLocks(), range(1, 19));
    // A locked level does not react.
    ASSERT_NE(find<Button>("Level2"), nullptr);
    EXPECT_FALSE(find<Button>("Level2")->click());
    // Four seconds outlast the three between a click on an open level and its race, so a load
    // started by the locked button would show up.
    runFor(4);
    EXPECT_TRUE(loads.empty());
}

struct UnlockCase {
    const char* list;
    const char* firstKey; // the mode's unlock value
    int firstValue;
    const char* otherKey; // the other mode's, which must not count here
    int otherValue;
    // Index of the last level that reacts, itself included: an unlock value of 4 opens Level1 to
    // Level5 and leaves Lock6 to Lock20 showing.
    int lastOpen;
};

class LevelUnlocks : public LevelSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlocks, LevelsUpToTheModesUnlockValueReact) {
    const UnlockCase& c = GetParam();
    store().setInt("SelectedLevel", 0);
    store().setInt(storeKeyByName(c.firstKey), c.firstValue);
    store().setInt(storeKeyByName(c.otherKey), c.otherValue);
    open(c.list);
    EXPECT_EQ(pressableLevels(), range(0, c.lastOpen));
    EXPECT_EQ(shownLocks(), range(c.lastOpen + 1, 19));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LevelUnlocks,
    ::testing::Values(UnlockCase{"LevelSelction", "Unlock", 19, "Unlock1", 0, 19},
                      UnlockCase{"LevelSelctionImpossibe", "Unlock1", 19, "Unlock", 0, 19},
                      UnlockCase{"LevelSelction", "Unlock", 4, "Unlock1", 19, 4},
                      UnlockCase{"LevelSelctionImpossibe", "Unlock1", 0, "Unlock", 19, 0},
                      // What a damaged store holds: below 0 the first level stays open, past the
                      // last every level is.
                      UnlockCase{"LevelSelction", "Unlock", -5, "Unlock1", 19, 0},
                      UnlockCase{"LevelSelctionImpossibe", "Unlock1", INT32_MIN, "Unlock", 0, 0},
                      UnlockCase{"LevelSelction", "Unlock", INT32_MAX, "Unlock1", 0, 19}));

TEST_F(LevelSelectionTest, OpeningAListWritesTheRunsLevelIntoThatModesKeyOnly) {
    store().setInt("SelectedLevel", 7);
    store().setInt("SelectedLevel1", 9);
    open("LevelSelction");
    EXPECT_EQ(store().getInt("SelectedLevel"), 0) << "a new run starts the list at level 0";
    EXPECT_EQ(store().getInt("SelectedLevel1"), 9);

    // The list takes its level from the session, so the 9 in SelectedLevel1 gives way to 5 while
    // the other mode's key keeps the 0 from the first opening.
    GameSession::of(rt).openingLevel = 5;
    open("LevelSelctionImpossibe");
    EXPECT_EQ(store().getInt("SelectedLevel1"), 5);
    EXPECT_EQ(store().getInt("SelectedLevel"), 0);

    // A race that moved past the last level never leaves a key at 20.
    GameSession::of(rt).openingLevel = 20;
    open("LevelSelction");
    EXPECT_EQ(store().getInt("SelectedLevel"), 19);
    EXPECT_EQ(GameSession::of(rt).openingLevel, 19);
}

struct ClickCase {
    const char* list;
    const char* levelKey;
    const char* race;
};

class TwoClicks : public LevelSelectionTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TwoClicks, BothWriteTheKeyTheLastWinsAndTheRaceLoadsThreeSecondsAfterTheFirst) {
    const ClickCase& c = GetParam();
    store().setInt("SelectedLevel", 0);
    store().setInt("Unlock", 19);
    store().setInt("Unlock1", 19);
    open(c.list);
    EXPECT_FALSE(active("Loading"));
    press("Level3");
    EXPECT_EQ(store().getInt(storeKeyByName(c.levelKey)), 2);
    EXPECT_TRUE(active("Loading"));
    runFor(1.0);
    // One second in, press() still needs Level6 to react although Loading shows. A load of its own
    // would fall due at 4 s, and the run goes on to 5.1 s to see that none comes.
    press("Level6");
    EXPECT_EQ(store().getInt(storeKeyByName(c.levelKey)), 5);
    // 114 more frames after the first 60 make 2.9 s since the first click; the 12 that follow make
    // 3.1 s and so cross the three-second mark.
    runFor(1.9);
    EXPECT_TRUE(loads.empty());
    runFor(0.2);
    EXPECT_EQ(loads, std::vector<std::string>{c.race});
    EXPECT_EQ(store().getInt(storeKeyByName(c.levelKey)), 5);
    // The second click's load went with the list; nothing follows.
    runFor(2.0);
    EXPECT_EQ(loads.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TwoClicks,
    ::testing::Values(ClickCase{"LevelSelction", "SelectedLevel", "LevelsScene"},
                      ClickCase{"LevelSelctionImpossibe", "SelectedLevel1", "ImpossibleReradu"}));

// The list positions the race stores after each level, index 0 to 19.
constexpr std::array<float, 20> racePositions{0,     -178,  -450,  -945,  -1546, -2204, -2795,
                                              -3344, -3645, -4283, -4725, -5147, -5769, -6287,
                                              -6287, -6287, -6287, -6287, -6287, -6287};

TEST_F(LevelSelectionTest, EachStoredPositionShowsTheNextLevelAndTheLastShowsTheEnd) {
    store().setInt("SelectedLevel", 0);
    store().setInt("Unlock", 19);
    // Stops at 18 because level 19 has no next one. Position 3 (-945), for example, must bring
    // index 4, the button "Level5", wholly between the view's left and right edges.
    for (int finished = 0; finished < 19; ++finished) {
        store().setFloat("ContainerPos", racePositions[static_cast<std::size_t>(finished)]);
        open("LevelSelction");
        const ScrollRect* list = find<ScrollRect>("LevelList");
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->contentPosition().x,
                        racePositions[static_cast<std::size_t>(finished)]);
        const UiRect view = list->screenRect();
        const UiRect next = find<Button>(level(finished + 1))->screenRect();
        EXPECT_GE(next.x, view.x) << "after level " << finished;
        EXPECT_LE(next.x + next.width, view.x + view.width) << "after level " << finished;
    }
    // The list from the last round is still open at -6287, the value stored from index 13 on, and
    // that has to be the scroll's very end.
    EXPECT_FLOAT_EQ(find<ScrollRect>("LevelList")->horizontalNormalizedPosition(), 1.0f);
}

TEST_F(LevelSelectionTest, TheSecondModeReadsItsOwnPosition) {
    // Two different positions, so that reading the other mode's key would give -4283 and fail.
    store().setFloat("ContainerPos", -4283);
    store().setFloat("ContainerPos1", -945);
    open("LevelSelctionImpossibe");
    EXPECT_FLOAT_EQ(find<ScrollRect>("LevelList")->contentPosition().x, -945);
}

TEST_F(LevelSelectionTest, TheTutorialPointsAtALevelOnceAndAClickPutsItAway) {
    store().setInt("TutStates", 5);
    open("LevelSelction");
    // 36 frames, then 12 more: the picture has to appear between 0.6 and 0.8 s, and the step has
    // gone from 5 to 6 by then, before any click.
    runFor(0.6);
    EXPECT_FALSE(active("Tutstates"));
    runFor(0.2);
    EXPECT_TRUE(active("Tutstates"));
    EXPECT_EQ(store().getInt("TutStates"), 6);
    press("Level1");
    EXPECT_FALSE(active("Tutstates"));
    EXPECT_EQ(store().getInt("TutStates"), 6) << "the race moves the step on";

    // At any other step the list shows no picture.
    store().setInt("TutStates", 7);
    open("LevelSelction");
    runFor(1.0);
    EXPECT_FALSE(active("Tutstates"));
    EXPECT_EQ(store().getInt("TutStates"), 7);
}

TEST_F(LevelSelectionTest, TheListPlaysItsMusicOnTheGaragePlayerAndBackDestroysIt) {
    open("LevelSelctionImpossibe");
    SceneObject* player = GarageMusic::kept(rt);
    ASSERT_NE(player, nullptr);
    const ClipPtr clip = player->get<AudioSource>()->clip;
    ASSERT_NE(clip, nullptr);
    // The fixture offers music0 to music2; the prefix test accepts whichever was picked.
    EXPECT_EQ(clip->name().rfind("music", 0), 0u);
    press("backBtn");
    rt.frame(step);
    EXPECT_EQ(loads, std::vector<std::string>{"Main"});
    EXPECT_EQ(GarageMusic::kept(rt), nullptr);
    EXPECT_EQ(rt.findByName("GarageMusic"), nullptr);
}

} // namespace
