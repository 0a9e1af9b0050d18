#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace rr {

// The play-games ids of the deployment: one per achievement, in the game's order, and the
// leaderboard last. The values are settings ("playGames" in the config); the game's code reads
// them through GPGManager's LeaderboardID and AchievementIDs, which hold the same values.
class GPGSIds {
  public:
    static constexpr std::size_t achievementCount = 23;
    static constexpr std::size_t count = achievementCount + 1;

    GPGSIds() = default;
    explicit GPGSIds(std::array<std::string, count> values) : ids(std::move(values)) {}

    const std::string& achievement_tutorial_complete() const { return ids[0]; }
    const std::string& achievement_score_of_100() const { return ids[1]; }
    const std::string& achievement_pick_1_gift_box_in_city_drive_mode() const { return ids[2]; }
    const std::string& achievement_collect_10_stars() const { return ids[3]; }
    const std::string& achievement_buy_vehicle_1() const { return ids[4]; }
    const std::string& achievement_collect_20_stars() const { return ids[5]; }
    const std::string& achievement_buy_vehicle_2() const { return ids[6]; }
    const std::string& achievement_score_of_1000() const { return ids[7]; }
    const std::string& achievement_complete_level_5() const { return ids[8]; }
    const std::string& achievement_complete_level_10() const { return ids[9]; }
    const std::string& achievement_buy_vehicle_3() const { return ids[10]; }
    const std::string& achievement_collect_50_stars() const { return ids[11]; }
    const std::string& achievement_buy_vehicle_4() const { return ids[12]; }
    const std::string& achievement_score_of_3000() const { return ids[13]; }
    const std::string& achievement_buy_vehicle_5() const { return ids[14]; }
    const std::string& achievement_collect_75_stars() const { return ids[15]; }
    const std::string& achievement_buy_vehicle_6() const { return ids[16]; }
    const std::string& achievement_buy_vehicle_7() const { return ids[17]; }
    const std::string& achievement_buy_vehicle_8() const { return ids[18]; }
    const std::string& achievement_buy_vehicle_9() const { return ids[19]; }
    const std::string& achievement_score_of_5000() const { return ids[20]; }
    const std::string& achievement_complete_level_15() const { return ids[21]; }
    const std::string& achievement_complete_level_20() const { return ids[22]; }
    const std::string& leaderboard_total_score() const { return ids[23]; }

    // The achievement ids in order, as AchievementIDs holds them.
    std::array<std::string, achievementCount> achievements() const;

  private:
    std::array<std::string, count> ids;
};

} // namespace rr
