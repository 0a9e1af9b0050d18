/*
 * Checks the arithmetic behind the results without starting a scene. A race time becomes a grade
 * from 0 to 3, and the level index with that grade gives the coins and the score. The rows also
 * hold the counter's step and the level list's position, and the last test covers the time as
 * text.
 */
#include "race/LevelRewardTable.h"
#include "race/RaceResults.h"

#include <gtest/gtest.h>

#include <array>

namespace rr {
namespace {

// Each bound belongs to the grade that starts there: 10 s is already grade 3, 50 s grade 2 and 90
// s grade 1. Under 10 s there is no grade at all, so faster is not always better.
TEST(ResultsTable, TimeGradesChangeExactlyAtTheirThresholds) {
    struct Case {
        float seconds;
        int grade;
    };
    for (const Case c : {Case{0.0f, 0}, Case{9.9f, 0}, Case{10.0f, 3}, Case{49.99f, 3},
                         Case{50.0f, 2}, Case{89.99f, 2}, Case{90.0f, 1}, Case{600.0f, 1}})
        EXPECT_EQ(RaceResults::timeGrade(c.seconds), c.grade) << c.seconds << " s";
}

// Fractions are cut after multiplying by the grade, not before: index 14 pays 577 and then 1155,
// where doubling the cut value would give 1154. The first level pays 1000 at any grade.
TEST(ResultsTable, CoinRewardOfEveryLevelAndGrade) {
    // Grade 1, 2, 3 per level; levels 15 to 19 pay on the same formula as the others, single
    // precision included (0.65f x 6000 falls just short of 3900).
    const std::array<std::array<int, 3>, 20> expected{{
        {1000, 1000, 1000}, {400, 800, 1200},   {525, 1050, 1575},  {550, 1100, 1650},
        {625, 1250, 1875},  {675, 1350, 2025},  {700, 1400, 2100},  {800, 1600, 2400},
        {900, 1800, 2700},  {1000, 2000, 3000}, {1031, 2062, 3093}, {1050, 2100, 3150},
        {1105, 2210, 3315}, {1172, 2345, 3517}, {577, 1155, 1732},  {1300, 2600, 3899},
        {1360, 2720, 4080}, {1417, 2835, 4252}, {1472, 2945, 4417}, {1525, 3050, 4575},
    }};
    // Grades start at 1 and columns at 0, hence the grade - 1 in the lookup.
    for (int level = 0; level < 20; ++level)
        for (int grade = 1; grade <= 3; ++grade)
            EXPECT_EQ(
                LevelRewardTable::coins(level, grade),
                expected[static_cast<std::size_t>(level)][static_cast<std::size_t>(grade - 1)])
                << "level " << level << " grade " << grade;
}

// Without a grade the first level still pays its flat 1000 coins, so only the others come to zero.
TEST(ResultsTable, NoGradePaysOnlyTheFirstLevel) {
    EXPECT_EQ(LevelRewardTable::coins(0, 0), 1000);
    for (int level = 1; level < 20; ++level)
        EXPECT_EQ(LevelRewardTable::coins(level, 0), 0) << level;
}

// The score is 20 x (index + 1) x grade: index 14 at grade 2 gives 20 x 15 x 2 = 600.
TEST(ResultsTable, ScoreStepAndListPosition) {
    EXPECT_EQ(LevelRewardTable::score(0, 1), 20);
    EXPECT_EQ(LevelRewardTable::score(0, 3), 60);
    EXPECT_EQ(LevelRewardTable::score(14, 2), 600);
    EXPECT_EQ(LevelRewardTable::score(19, 3), 1200);
    EXPECT_EQ(LevelRewardTable::score(5, 0), 0);
    EXPECT_EQ(LevelRewardTable::row(2)->counterStep, 18);
    EXPECT_EQ(LevelRewardTable::row(19)->counterStep, 50);
    EXPECT_FLOAT_EQ(LevelRewardTable::row(1)->listPosition, -178.0f);
    // From index 13 on the list position stays the same.
    for (int level = 13; level < 20; ++level)
        EXPECT_FLOAT_EQ(LevelRewardTable::row(level)->listPosition, -6287.0f) << level;
}

// -1 and 20 are the nearest indices outside the table. They must give no row and zero rewards, so
// callers of coins and score need no range check of their own.
TEST(ResultsTable, IndicesOutsideTheModeHaveNoRow) {
    for (int level : {-1, 20, 1000}) {
        EXPECT_FALSE(LevelRewardTable::row(level)) << level;
        EXPECT_EQ(LevelRewardTable::coins(level, 3), 0);
        EXPECT_EQ(LevelRewardTable::score(level, 3), 0);
    }
}

// Seconds are rounded before they are split: 59.6 becomes 60 and reads "1 : 00", where splitting
// first would give "0 : 60". Minutes are not padded.
TEST(ResultsTable, RaceTimeReadsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(RaceResults::raceTimeText(65.0f), "1 : 05");
    EXPECT_EQ(RaceResults::raceTimeText(9.4f), "0 : 09");
    EXPECT_EQ(RaceResults::raceTimeText(59.6f), "1 : 00");
    EXPECT_EQ(RaceResults::raceTimeText(600.0f), "10 : 00");
}

} // namespace
} // namespace rr
