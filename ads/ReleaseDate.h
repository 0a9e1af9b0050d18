#pragma once

#include <chrono>
#include <optional>

namespace rr {

// The release date that both ad managers are given as day, month and year numbers.
class ReleaseDate {
  public:
    using Clock = std::chrono::system_clock;

    // Local midnight of that day; none when the numbers name no date, or the day has no local
    // midnight on this machine.
    static std::optional<Clock::time_point> localMidnight(int day, int month, int year);
};

} // namespace rr
