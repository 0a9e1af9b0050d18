/*
 * Translates ad networks to their names and back through one table, searched from the front in
 * both directions.
 */
#include "ads/AdNetwork.h"

#include <array>
#include <utility>

namespace rr {

namespace {
// A new network needs an entry here and a larger array size, and also its name in adNetworkNames.
constexpr std::array<std::pair<AdNetwork, std::string_view>, 6> names{{
    {AdNetwork::EMPTY, "EMPTY"},
    {AdNetwork::ADMOBINTERSTITIAL, "ADMOBINTERSTITIAL"},
    {AdNetwork::CHARTBOOST, "CHARTBOOST"},
    {AdNetwork::VIDEOADS, "VIDEOADS"},
    {AdNetwork::VIDEOADSREWARDEDVIDEO, "VIDEOADSREWARDEDVIDEO"},
    {AdNetwork::CHARTBOOSTREWARDEDVIDEO, "CHARTBOOSTREWARDEDVIDEO"},
}};
} // namespace

std::string_view adNetworkName(AdNetwork network) {
    for (const auto& [value, name] : names)
        if (value == network)
            return name;
    return "?";
}

std::optional<AdNetwork> adNetworkFromName(std::string_view name) {
    // The match is exact, so "chartboost" in small letters gives no network.
    for (const auto& [value, known] : names)
        if (known == name)
            return value;
    return std::nullopt;
}

std::string_view adNetworkNames() {
    return "EMPTY, ADMOBINTERSTITIAL, CHARTBOOST, VIDEOADS, VIDEOADSREWARDEDVIDEO or "
           "CHARTBOOSTREWARDEDVIDEO";
}

} // namespace rr
