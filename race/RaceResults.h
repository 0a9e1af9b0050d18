#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rr {

class ProgressStore;
struct CareerMode;

// What a finished career level pays, as the results screen shows it: the rules apart from the
// screen, so they can be checked on a store alone.
struct RaceOutcome {
    int coins = 0;                 // added to the player's coins
    int stars = 0;                 // the time grade won, 0 to 3, added to the total stars
    int score = 0;                 // this level's score, added to the total score
    bool unlocked = false;         // the next level of the mode was opened
    int totalScore = 0;            // the total score after this level, for the leaderboard
    std::vector<int> achievements; // the play-games achievements the new totals reach, by number
};

class RaceResults {
  public:
    // Time grade of a race time: 0 below 10 s, 3 below 50 s, 2 below 90 s, else 1.
    static int timeGrade(float seconds);
    // "m : ss" for the complete panel.
    static std::string raceTimeText(float seconds);
    // The coins the claim buttons offer for level (an index, 0 to 19) raced in seconds; nothing
    // for a level outside the reward table.
    static std::optional<int> offeredCoins(int level, float seconds);

    // Settles level `level` of `mode` raced in `seconds` for `coins` (the offer, doubled or
    // not): pays the coins, the stars and the level's score, opens the next level when this was
    // the highest one open, stores the list position that shows it, and names the achievements
    // the totals now reach. Coins first, then stars and score, so the totals the achievements
    // read include this level.
    static RaceOutcome settle(ProgressStore& store, const CareerMode& mode, int level, int coins,
                              float seconds);

    // The mode's level key after "Next" or "CivicYes": one on, never past the last level. A key
    // below 0 (a damaged store, which raced the first level) moves on to the second.
    struct MoveOn {
        int level;     // the level now stored, where the level list opens next
        bool pastLast; // the race was the mode's last level
    };
    static MoveOn moveOn(ProgressStore& store, const CareerMode& mode);

    // The panels offered over the paid results: "do you like it" after levels 2 and 8 until
    // answered, "rate us" after level 8 while it is wanted, and the next car once the player
    // holds 3500 coins from level 3 on until it is bought. They go by the first mode's level.
    struct Offers {
        bool like = false;
        bool rate = false;
        bool car = false;
    };
    static Offers offers(const ProgressStore& store);

  private:
    static bool unlockNext(ProgressStore& store, const CareerMode& mode);
    static void levelAchievements(const ProgressStore& store, const CareerMode& mode,
                                  std::vector<int>& out);
};

} // namespace rr
