#include "race/RaceResults.h"

#include "race/LevelRewardTable.h"
#include "shell/CareerMode.h"
#include "shell/ProgressStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {

namespace {

constexpr int lastLevel = LevelRewardTable::levelCount - 1;

// The achievement each total reaches, lowest first.
struct Threshold {
    int total;
    int achievement;
};
constexpr Threshold scoreThresholds[] = {{100, 2}, {1000, 8}, {3000, 14}, {5000, 21}};
constexpr Threshold starThresholds[] = {{10, 4}, {20, 6}, {50, 12}, {75, 16}};
// "Complete level N": the level index finished, and its achievement.
constexpr Threshold levelsCompleted[] = {{4, 9}, {9, 10}, {14, 22}, {19, 23}};

void reached(int total, const Threshold (&thresholds)[4], std::vector<int>& out) {
    for (const Threshold& t : thresholds)
        if (total >= t.total)
            out.push_back(t.achievement);
}

} // namespace

int RaceResults::timeGrade(float seconds) {
    if (seconds < 10.0f)
        return 0;
    if (seconds < 50.0f)
        return 3;
    if (seconds < 90.0f)
        return 2;
    return 1;
}

std::string RaceResults::raceTimeText(float seconds) {
    // Rounded to whole seconds first, so 59.6 s reads 1 : 00 and never 0 : 60.
    const long whole = std::lround(std::max(0.0f, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld : %02ld", whole / 60, whole % 60);
    return text;
}

std::optional<int> RaceResults::offeredCoins(int level, float seconds) {
    if (!LevelRewardTable::row(level))
        return std::nullopt;
    return LevelRewardTable::coins(level, timeGrade(seconds));
}

RaceOutcome RaceResults::settle(ProgressStore& store, const CareerMode& mode, int level, int coins,
                                float seconds) {
    RaceOutcome out;
    out.unlocked = unlockNext(store, mode);
    out.coins = coins;
    store.addInt(keys::earn, coins);
    out.stars = timeGrade(seconds);
    if (out.stars > 0)
        store.addInt(keys::TotalStars, out.stars);
    if (const std::optional<LevelRewardTable::Row> row = LevelRewardTable::row(level)) {
        out.score = LevelRewardTable::score(level, out.stars);
        store.setFloat(mode.listPositionKey, row->listPosition);
    }
    store.addInt(keys::Score, out.score);
    out.totalScore = store.getInt(keys::Score);
    reached(out.totalScore, scoreThresholds, out.achievements);
    levelAchievements(store, mode, out.achievements);
    reached(store.getInt(keys::TotalStars), starThresholds, out.achievements);
    return out;
}

RaceResults::MoveOn RaceResults::moveOn(ProgressStore& store, const CareerMode& mode) {
    // A damaged key is moved on from the level it raced: below 0 that was the first level, and
    // one past the last (up to the int's top, where adding one would overflow) ends the mode.
    const int next = std::clamp(store.getInt(mode.levelKey), 0, lastLevel + 1) + 1;
    const bool pastLast = next > lastLevel;
    const int level = pastLast ? lastLevel : next;
    store.setInt(mode.levelKey, level);
    return {level, pastLast};
}

RaceResults::Offers RaceResults::offers(const ProgressStore& store) {
    const int shown = store.getInt(keys::SelectedLevel);
    Offers out;
    out.like = store.getInt(keys::LikePanel) == 1 && (shown == 1 || shown == 7);
    out.rate = store.getInt(keys::Rateus) == 1 && shown == 7;
    out.car =
        shown >= 2 && store.getInt(keys::earn) >= 3500 && store.getInt(keys::CivicUnlock) == 0;
    return out;
}

// Finishing the highest open level opens the next, never past the last one. Below 0 reads as 0,
// as the level list shows it (level 1 open), so finishing level 1 on a damaged store still opens
// level 2.
bool RaceResults::unlockNext(ProgressStore& store, const CareerMode& mode) {
    const int unlocked = std::max(0, store.getInt(mode.unlockKey));
    if (store.getInt(mode.levelKey) != unlocked || unlocked > lastLevel - 1)
        return false;
    store.setInt(mode.unlockKey, unlocked + 1);
    return true;
}

// "Complete level N" belongs to the first career mode only.
void RaceResults::levelAchievements(const ProgressStore& store, const CareerMode& mode,
                                    std::vector<int>& out) {
    if (!mode.levelAchievements)
        return;
    const int finished = store.getInt(mode.levelKey);
    for (const Threshold& t : levelsCompleted)
        if (finished == t.total)
            out.push_back(t.achievement);
}

} // namespace rr
