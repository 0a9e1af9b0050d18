#pragma once

#include <optional>
#include <span>

namespace rr {

// What finishing a career level is worth: the coin reward by time grade, the coin counter's
// step, the level score by stars and the level list position that brings the next level into
// view. One row per level index, 0 to 19, in both career modes.
class LevelRewardTable {
  public:
    struct Row {
        int coinBase;       // K: coins per eighth of a grade, before the level's factor
        float coinFactor;   // f
        int counterStep;    // the coin counter's step (addder)
        float listPosition; // level list scroll position stored after the level
    };

    static constexpr int levelCount = 20;
    // Level 0 pays this whatever the grade.
    static constexpr int firstLevelCoins = 1000;

    // The row of a level index, or nothing outside 0 to 19.
    static std::optional<Row> row(int level);
    // Coins for a level and a time grade (0 to 3); 0 for an index outside the table.
    static int coins(int level, int grade);
    // Score for a level and a number of stars.
    static int score(int level, int stars);
    static std::span<const Row> rows();
};

} // namespace rr
