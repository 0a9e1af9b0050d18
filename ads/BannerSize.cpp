/*
 * Translates a banner size from its settings text to BannerSize, and from there to the AdMob size.
 * A new size needs an entry in the switch, the name table and the name list together.
 */
#include "ads/BannerSize.h"

#include <array>
#include <utility>

namespace rr {

std::optional<AdMobAdSize> adMobSizeOf(BannerSize size) {
    switch (size) {
    case BannerSize::Banner:
        return AdMobAdSize::Banner;
    case BannerSize::MediumRectangle:
        return AdMobAdSize::MediumRectangle;
    case BannerSize::IABBanner:
        return AdMobAdSize::IABBanner;
    case BannerSize::Leaderboard:
        return AdMobAdSize::Leaderboard;
    case BannerSize::SmartBanner:
        return AdMobAdSize::SmartBanner;
    }
    // Reached by a value cast from a number outside the enum, such as 7.
    return std::nullopt;
}

std::optional<BannerSize> bannerSizeFromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, BannerSize>, 5> names{{
        {"Banner", BannerSize::Banner},
        {"MediumRectangle", BannerSize::MediumRectangle},
        {"IABBanner", BannerSize::IABBanner},
        {"Leaderboard", BannerSize::Leaderboard},
        {"SmartBanner", BannerSize::SmartBanner},
    }};
    // The match is exact, case included: "smartbanner" finds nothing.
    for (const auto& [known, size] : names)
        if (known == name)
            return size;
    return std::nullopt;
}

std::string_view bannerSizeNames() {
    return "Banner, MediumRectangle, IABBanner, Leaderboard or SmartBanner";
}

} // namespace rr
