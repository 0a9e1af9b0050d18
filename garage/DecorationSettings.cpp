/*
 * Reads the decoration fields from the settings and checks them as it goes. Each failure is
 * reported on the node that holds the field, so the message can name its place.
 */
#include "garage/DecorationSettings.h"

#include "ads/ReleaseDate.h"
#include "platform/app/Settings.h"

namespace rr {

DecorationSettings DecorationSettings::parse(const Settings& settings) {
    const Settings::Node node = settings.top().child("decorations");
    DecorationSettings out;
    out.firstPromotionIcon = node.text("firstPromotionIcon");
    out.secondPromotionIcon = node.text("secondPromotionIcon");
    if (out.firstPromotionIcon.empty())
        node.fail("firstPromotionIcon", "an object name");
    if (out.secondPromotionIcon.empty() || out.secondPromotionIcon == out.firstPromotionIcon)
        node.fail("secondPromotionIcon", "an object name other than firstPromotionIcon");
    const Settings::Node release = node.child("releaseDate");
    out.Day = release.integer("Day", 1, 31);
    out.Month = release.integer("Month", 1, 12);
    out.Year = release.integer("Year", 1900, 2200);
    // The ranges above let 31 April through; only the three values together show whether the date
    // exists.
    if (!ReleaseDate::localMidnight(out.Day, out.Month, out.Year))
        release.fail("Day", "a day of that month");
    return out;
}

} // namespace rr
