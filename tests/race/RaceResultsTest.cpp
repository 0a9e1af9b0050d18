/*
 * Checks the rules for paying out a finished race against an in-memory store, with no scene or
 * runtime. Each case seeds a fresh store, calls one RaceResults function, and compares both the
 * returned value and the keys left behind. Levels are counted from 0, so 19 is the last one and 20
 * is already outside the table. Many cases sit on an edge: damaged negative values, the last
 * level, totals at the top of 32 bits, and amounts one short of a threshold.
 */
#include "race/RaceResults.h"

#include "platform/store/KeyValueStore.h"
#include "shell/CareerMode.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace rr {
namespace {

// A store as a player leaves it before the finish line: the mode's chosen level and highest
// open level, and the three totals.
struct Before {
    int level;
    // Index of the highest open level, not a count: 0 means only the first level is open. The
    // table also seeds -7 here, as a damaged value.
    int unlocked;
    std::int32_t coins;
    std::int32_t score;
    std::int32_t stars;
};

// One row of the settle table: the store before, the race's input, then the expected result. The
// mode is held by reference, which lets the loop tell the two modes apart by address.
struct SettleCase {
    const char* what;
    const CareerMode& mode;
    Before before;
    int paid;      // the claim's coins, doubled or not
    float seconds; // the race time
    // What the outcome and the store say after.
    int stars;
    int score;
    // True when this race opened a new level; Before::unlocked, by contrast, is a level index.
    bool unlocked;
    std::int32_t totalScore;
    // Compared as a whole vector, so order counts: those for the total score come first, then the
    // one for the completed level, then those for the stars.
    std::vector<int> achievements;
};

TEST(RaceResults, SettlePaysTheLevelOpensTheNextAndNamesTheAchievementsReached) {
    const CareerMode& first = CareerMode::first();
    const CareerMode& second = CareerMode::second();
    constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    // The expected scores all fit 20 x (level + 1) x stars: level 4 with 3 stars gives 20 x 5 x 3
    // = 300, level 19 with 2 stars gives 800. A next level opens only when the raced level is the
    // highest open one and is not the last, so level 2 with 5 open changes nothing.
    const SettleCase cases[] = {
        {"a first race", first, {0, 0, 0, 0, 0}, 1000, 30.0f, 3, 60, true, 60, {}},
        {"under ten seconds earns no stars", first, {3, 3, 0, 0, 0}, 0, 9.9f, 0, 0, true, 0, {}},
        {"a level below the highest open",
         first,
         {2, 5, 10, 0, 0},
         2100,
         95.0f,
         1,
         60,
         false,
         60,
         {}},
        {"the last level opens nothing past it",
         first,
         {19, 19, 0, 0, 0},
         100,
         60.0f,
         2,
         800,
         false,
         800,
         {2, 23}},
        {"a damaged unlock below 0 reads as level 1 open",
         first,
         {0, -7, 0, 0, 0},
         1000,
         30.0f,
         3,
         60,
         true,
         60,
         {}},
        // Every total's achievements up to where it now stands, thresholds met exactly.
        {"totals reach their thresholds",
         first,
         {4, 9, 0, 0, 7},
         500,
         30.0f,
         3,
         300,
         false,
         300,
         {2, 9, 4}},
        {"far totals reach every threshold",
         first,
         {9, 9, 0, 4800, 73},
         500,
         70.0f,
         2,
         400,
         true,
         5200,
         {2, 8, 14, 21, 10, 4, 6, 12, 16}},
        // The second mode keeps its own keys and has no "complete level" achievements.
        {"the second mode", second, {4, 4, 0, 40, 0}, 500, 30.0f, 3, 300, true, 340, {2}},
        {"totals held at the top instead of wrapping",
         first,
         {1, 5, intMax, intMax, intMax},
         1,
         30.0f,
         3,
         120,
         false,
         intMax,
         {2, 8, 14, 21, 4, 6, 12, 16}},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each row, since the hasKey checks at the end would see keys left over
        // from an earlier row.
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        store.setInt(c.mode.levelKey, c.before.level);
        store.setInt(c.mode.unlockKey, c.before.unlocked);
        store.setInt(keys::earn, c.before.coins);
        store.setInt(keys::Score, c.before.score);
        store.setInt(keys::TotalStars, c.before.stars);

        const RaceOutcome out =
            RaceResults::settle(store, c.mode, c.before.level, c.paid, c.seconds);

        // The outcome carries the coins of this race; the running total is checked in the store
        // below.
        EXPECT_EQ(out.coins, c.paid);
        EXPECT_EQ(out.stars, c.stars);
        EXPECT_EQ(out.score, c.score);
        EXPECT_EQ(out.unlocked, c.unlocked);
        EXPECT_EQ(out.totalScore, c.totalScore);
        EXPECT_EQ(out.achievements, c.achievements);
        // The sum is made in 64 bits and then capped, because adding to a full 32-bit total would
        // overflow: 2147483647 + 1 stays 2147483647.
        const auto held = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::min<std::int64_t>(v, intMax));
        };
        EXPECT_EQ(store.getInt(keys::earn), held(std::int64_t{c.before.coins} + c.paid));
        EXPECT_EQ(store.getInt(keys::Score), c.totalScore);
        EXPECT_EQ(store.getInt(keys::TotalStars), held(std::int64_t{c.before.stars} + c.stars));
        // A stored -7 counts as 0, so opening the next level must leave 1, not -6. When nothing
        // opens, the stored value has to stay as it was.
        const int opened = c.before.unlocked < 0 ? 0 : c.before.unlocked;
        EXPECT_EQ(store.getInt(c.mode.unlockKey), c.unlocked ? opened + 1 : c.before.unlocked);
        // The list shows the next level next time, in this mode's list only.
        const CareerMode& other = &c.mode == &first ? second : first;
        EXPECT_TRUE(store.hasKey(c.mode.listPositionKey));
        EXPECT_FALSE(store.hasKey(other.listPositionKey));
        EXPECT_FALSE(store.hasKey(other.unlockKey));
    }
}

// Level 20 is the first index past the table. The time still earns 3 stars and the coins are still
// added, but there is no score, and offeredCoins has no amount to give.
TEST(RaceResults, ALevelOutsideTheTablePaysTheCoinsButNoScore) {
    auto kv = KeyValueStore::inMemory();
    ProgressStore store(*kv);
    const RaceOutcome out = RaceResults::settle(store, CareerMode::first(), 20, 700, 30.0f);
    EXPECT_EQ(out.score, 0);
    EXPECT_EQ(store.getInt(keys::earn), 700);
    EXPECT_EQ(store.getInt(keys::TotalStars), 3);
    EXPECT_FALSE(store.hasKey(keys::ContainerPos));
    EXPECT_EQ(RaceResults::offeredCoins(20, 30.0f), std::nullopt);
    EXPECT_EQ(RaceResults::offeredCoins(0, 30.0f), 1000);
}

// moveOn adds one to the stored level and stops at 19, writing the result back. A negative value
// counts as 0 and so gives 1. INT32_MAX shows that the limit has to be applied before the
// addition, which would otherwise overflow.
TEST(RaceResults, MovingOnStopsAtTheLastLevelInTheRacedModeOnly) {
    struct Case {
        int stored;
        int level;
        bool pastLast;
    };
    for (const Case c :
         {Case{0, 1, false}, Case{18, 19, false}, Case{19, 19, true}, Case{25, 19, true},
          Case{INT32_MAX, 19, true}, Case{-4, 1, false}, Case{INT32_MIN, 1, false}}) {
        SCOPED_TRACE(c.stored);
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        store.setInt(keys::SelectedLevel1, c.stored);
        const RaceResults::MoveOn next = RaceResults::moveOn(store, CareerMode::second());
        EXPECT_EQ(next.level, c.level);
        // pastLast tells "was already on the last level" from "has just reached it": 18 and 19
        // both end on 19, but only 19 sets the flag.
        EXPECT_EQ(next.pastLast, c.pastLast);
        EXPECT_EQ(store.getInt(keys::SelectedLevel1), c.level);
        EXPECT_FALSE(store.hasKey(keys::SelectedLevel));
    }
}

TEST(RaceResults, TheOffersFollowTheLevelTheCoinsAndTheAnswersGiven) {
    // The level is an index, so 2 is the player's level 3. For like and rate, 1 means the question
    // is still open and 0 that it was answered.
    struct Case {
        int level;
        int like;
        int rate;
        int coins;
        int carBought;
        bool offersLike, offersRate, offersCar;
    };
    // The car needs level index 2 or more, at least 3500 coins and no earlier purchase; 3499 is
    // one coin short. An open like or rate question is offered only on some levels: at index 2
    // neither appears although both are open.
    for (const Case c : {
             Case{1, 1, 1, 0, 0, true, false, false}, Case{7, 1, 1, 0, 0, true, true, false},
             Case{7, 0, 0, 0, 0, false, false, false}, // both answered
             Case{2, 1, 1, 3500, 0, false, false, true},
             Case{1, 0, 0, 9000, 0, false, false, false}, // the car waits for level 3
             Case{5, 0, 0, 3499, 0, false, false, false},
             Case{5, 0, 0, 9000, 1, false, false, false}, // already bought
         }) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", coins " << c.coins);
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        store.setInt(keys::SelectedLevel, c.level);
        store.setInt(keys::LikePanel, c.like);
        store.setInt(keys::Rateus, c.rate);
        store.setInt(keys::earn, c.coins);
        store.setInt(keys::CivicUnlock, c.carBought);
        const RaceResults::Offers offers = RaceResults::offers(store);
        EXPECT_EQ(offers.like, c.offersLike);
        EXPECT_EQ(offers.rate, c.offersRate);
        EXPECT_EQ(offers.car, c.offersCar);
    }
}

} // namespace
} // namespace rr
