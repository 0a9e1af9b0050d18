#include "race/LevelRewardTable.h"

#include <array>

namespace rr {

namespace {

// Level 0 pays a flat reward, so its base and factor are unused. Level 14 keeps its low base
// (7000) as the game has always paid it.
constexpr std::array<LevelRewardTable::Row, LevelRewardTable::levelCount> table{{
    {0, 0.0f, 10, 0.0f},          {2000, 1.6f, 10, -178.0f},    {3000, 1.4f, 18, -450.0f},
    {4000, 1.1f, 20, -945.0f},    {5000, 1.0f, 25, -1546.0f},   {6000, 0.9f, 30, -2204.0f},
    {7000, 0.8f, 35, -2795.0f},   {8000, 0.8f, 40, -3344.0f},   {9000, 0.8f, 45, -3645.0f},
    {10000, 0.8f, 50, -4283.0f},  {11000, 0.75f, 50, -4725.0f}, {12000, 0.7f, 50, -5147.0f},
    {13000, 0.68f, 50, -5769.0f}, {14000, 0.67f, 50, -6287.0f}, {7000, 0.66f, 50, -6287.0f},
    {16000, 0.65f, 50, -6287.0f}, {17000, 0.64f, 50, -6287.0f}, {18000, 0.63f, 50, -6287.0f},
    {19000, 0.62f, 50, -6287.0f}, {20000, 0.61f, 50, -6287.0f},
}};

} // namespace

std::optional<LevelRewardTable::Row> LevelRewardTable::row(int level) {
    if (level < 0 || level >= levelCount)
        return std::nullopt;
    return table[static_cast<std::size_t>(level)];
}

int LevelRewardTable::coins(int level, int grade) {
    const std::optional<Row> r = row(level);
    if (!r)
        return 0;
    if (level == 0)
        return firstLevelCoins;
    // The eighths are whole coins; the factor is applied in single precision and truncated,
    // which is what the shown rewards (1031, 2345 ...) come from.
    const int eighths = grade * r->coinBase / 8;
    return static_cast<int>(r->coinFactor * static_cast<float>(eighths));
}

int LevelRewardTable::score(int level, int stars) {
    if (!row(level))
        return 0;
    return stars * 100 * (level + 1) / 5;
}

std::span<const LevelRewardTable::Row> LevelRewardTable::rows() {
    return table;
}

} // namespace rr
