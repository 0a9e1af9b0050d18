#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rr {

// The networks an ad sequence can name. EMPTY shows nothing and counts as shown.
enum class AdNetwork : std::int32_t {
    EMPTY = -1,
    ADMOBINTERSTITIAL = 0,
    CHARTBOOST = 1,
    VIDEOADS = 2,
    VIDEOADSREWARDEDVIDEO = 3,
    CHARTBOOSTREWARDEDVIDEO = 4,
};

// The member's name as written in the settings ("ADMOBINTERSTITIAL"), and back.
std::string_view adNetworkName(AdNetwork network);
std::optional<AdNetwork> adNetworkFromName(std::string_view name);
// "EMPTY, ADMOBINTERSTITIAL, ...", for settings errors.
std::string_view adNetworkNames();

} // namespace rr
