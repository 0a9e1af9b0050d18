#pragma once

#include "platform/ads/AdMobSdk.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rr {

// The AdMob banner sizes the game can ask for; each maps to the vendor's size of that name.
enum class BannerSize : std::int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4,
};

// The vendor's size of the same name; none for a value outside the five.
std::optional<AdMobAdSize> adMobSizeOf(BannerSize size);
std::optional<BannerSize> bannerSizeFromName(std::string_view name);
std::string_view bannerSizeNames();

} // namespace rr
