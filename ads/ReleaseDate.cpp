/*
 * Turns three numbers into a time point, in two stages: the calendar test rejects impossible
 * dates, then mktime applies the machine's time zone.
 */
#include "ads/ReleaseDate.h"

#include <ctime>

namespace rr {

std::optional<ReleaseDate::Clock::time_point> ReleaseDate::localMidnight(int day, int month,
                                                                         int year) {
    using namespace std::chrono;
    // The range test comes first: mktime would quietly turn the 31st of June into July.
    const bool inRange =
        day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1900 && year <= 2200;
    if (!inRange ||
        !year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
             .ok())
        return std::nullopt;
    std::tm local{};
    // tm counts years from 1900 and months from 0: 15 March 2024 becomes 124, 2 and 15.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // A negative value makes mktime work out itself whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    if (midnight == static_cast<std::time_t>(-1))
        return std::nullopt;
    return Clock::from_time_t(midnight);
}

} // namespace rr
