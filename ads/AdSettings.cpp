/*
 * Turns the loaded configuration into an AdSettings value and copies it into the scripts that use
 * it. parse walks the "ads" and "simulatedNetworks" sections with the helpers below, which check a
 * field's type or range and report a bad one through the node's fail. The applyTo overloads then
 * hand the result to the two ad managers and the banner test scene; the managers need theirs
 * before onCreate runs.
 */
#include "ads/AdSettings.h"

#include "ads/AdManager.h"
#include "ads/AdViewScene.h"
#include "ads/FBManager.h"
#include "platform/app/Settings.h"

#include <cmath>

namespace rr {

namespace {
// Reads one element of a "networks" array. The type is tested before the conversion to text, so a
// number such as 0 is answered with the list of accepted names, even though 0 is a member's value.
AdNetwork networkAt(const Settings::Node& item) {
    const std::string expected = "an ad network name (" + std::string(adNetworkNames()) + ")";
    if (!item.raw().is_string())
        item.fail("", expected);
    const std::optional<AdNetwork> network = adNetworkFromName(item.raw().get<std::string>());
    if (!network)
        item.fail("", expected);
    return *network;
}

// The same check for a named field of an object. The presence test comes first so that the raw
// lookup only runs for an existing key, and the dereference at the end relies on fail throwing.
AdNetwork networkField(const Settings::Node& node, std::string_view key) {
    const std::string expected = "an ad network name (" + std::string(adNetworkNames()) + ")";
    if (!node.has(key) || !node.raw()[std::string(key)].is_string())
        node.fail(key, expected);
    const std::optional<AdNetwork> network = adNetworkFromName(node.text(key));
    if (!network)
        node.fail(key, expected);
    return *network;
}

// The rotation position and the first-request flag keep their defaults, 0 and true: they are run
// state, not settings.
AdSequence sequenceAt(const Settings::Node& node) {
    AdSequence sequence;
    const std::size_t count = node.arraySize("networks");
    for (std::size_t i = 0; i < count; ++i)
        sequence.adSequence.push_back(networkAt(node.arrayItem("networks", i)));
    sequence.failOver = networkField(node, "failOver");
    sequence.skipFirst = node.flag("skipFirst");
    return sequence;
}

double numberIn(const Settings::Node& node, std::string_view key, double low, double high,
                std::string_view expected) {
    if (!node.has(key) || !node.raw()[std::string(key)].is_number())
        node.fail(key, expected);
    const double value = node.number(key);
    // Written as a negated "inside" test so that NaN, which compares false with both bounds, is
    // refused too. The bounds themselves are accepted.
    if (!(value >= low && value <= high))
        node.fail(key, expected);
    return value;
}

SimulatedNetworkSettings networkSettings(const Settings::Node& node) {
    SimulatedNetworkSettings s;
    s.fill = numberIn(node, "fill", 0.0, 1.0, "a number from 0 to 1");
    s.loadSeconds =
        numberIn(node, "loadSeconds", 0.0, 3600.0, "a number of seconds from 0 to 3600");
    s.failureRate = numberIn(node, "failureRate", 0.0, 1.0, "a number from 0 to 1");
    s.adSeconds =
        numberIn(node, "adSeconds", 0.0, 3600.0, "a number of seconds above 0, up to 3600");
    // numberIn accepts its lower bound, so 0 gets this far and is turned away here: 0.5 passes
    // both tests, 0 only the first.
    if (!(s.adSeconds > 0.0))
        node.fail("adSeconds", "a number of seconds above 0, up to 3600");
    return s;
}

AdSettings::Audience audienceAt(const Settings::Node& node) {
    AdSettings::Audience a;
    a.BannerID = node.text("BannerID");
    a.InitID = node.text("InitID");
    a.NativeID = node.text("NativeID");
    a.NativeBannerID = node.text("NativeBannerID");
    a.RewardedID = node.text("RewardedID");
    a.isRewardedUsed = node.flag("isRewardedUsed");
    a.testBannerID = node.text("testBannerID");
    const Settings::Node release = node.child("releaseDate");
    // Each part is checked on its own, so 31 February passes here; FBManager::onStart later asks
    // for the real local midnight and keeps its default if there is none.
    a.Day = release.integer("Day", 1, 31);
    a.Month = release.integer("Month", 1, 12);
    a.Year = release.integer("Year", 1900, 2200);
    return a;
}
} // namespace

// The first bad field throws, so a caller gets either a complete AdSettings or none.
AdSettings AdSettings::parse(const Settings& settings) {
    const Settings::Node top = settings.top();
    const Settings::Node ads = top.child("ads");
    AdSettings out;
    out.aSAdmobBannerID = ads.text("aSAdmobBannerID");
    out.aSAdmobInterstitialID = ads.text("aSAdmobInterstitialID");
    out.aSChartboostID = ads.text("aSChartboostID");
    out.aSChartboostSignature = ads.text("aSChartboostSignature");
    out.aSVideoAdsID = ads.text("aSVideoAdsID");

    const std::size_t sequences = ads.arraySize("sequences");
    // Sequences are addressed by index, so an array of four would leave id 4 without a row. Extra
    // rows are kept.
    if (sequences < minimumSequences)
        ads.fail("sequences", "an array of at least " + std::to_string(minimumSequences) +
                                  " sequences (the game asks for 0 to 4)");
    for (std::size_t i = 0; i < sequences; ++i)
        out.adSequences.push_back(sequenceAt(ads.arrayItem("sequences", i)));

    out.admobBanner = ads.flag("admobBanner");
    const std::string sizeExpected = "a banner size (" + std::string(bannerSizeNames()) + ")";
    if (!ads.has("admobBannerSize") || !ads.raw()["admobBannerSize"].is_string())
        ads.fail("admobBannerSize", sizeExpected);
    const std::optional<BannerSize> size = bannerSizeFromName(ads.text("admobBannerSize"));
    if (!size)
        ads.fail("admobBannerSize", sizeExpected);
    out.admobBannerSize = *size;
    // The cast relies on integer having limited the value to 0 to 6.
    out.admobBannerPosition =
        static_cast<AdMobAdPosition>(ads.integer("admobBannerPosition", 0, 6));

    // Optional, so that a settings file from before it still loads.
    if (ads.has("answerTimeoutSeconds"))
        out.answerTimeoutSeconds = numberIn(ads, "answerTimeoutSeconds", 1.0, 3600.0,
                                            "a number of seconds from 1 to 3600");

    const Settings::Node release = ads.child("releaseDate");
    out.Day = release.integer("Day", 1, 31);
    out.Month = release.integer("Month", 1, 12);
    out.Year = release.integer("Year", 1900, 2200);
    out.audience = audienceAt(ads.child("audience"));

    const Settings::Node simulated = top.child("simulatedNetworks");
    out.simulatedNetworks.admob = networkSettings(simulated.child("admob"));
    out.simulatedNetworks.chartboost = networkSettings(simulated.child("chartboost"));
    out.simulatedNetworks.videoads = networkSettings(simulated.child("videoads"));
    out.simulatedNetworks.audience = networkSettings(simulated.child("audience"));
    return out;
}

// adSequences is copied whole, run state included: as parse leaves it, each row starts at position
// 0 with its first request still to come.
void AdSettings::applyTo(AdManager& manager) const {
    manager.aSAdmobBannerID = aSAdmobBannerID;
    manager.aSAdmobInterstitialID = aSAdmobInterstitialID;
    manager.aSChartboostID = aSChartboostID;
    manager.aSChartboostSignature = aSChartboostSignature;
    manager.aSVideoAdsID = aSVideoAdsID;
    manager.adSequences = adSequences;
    manager.admobBanner = admobBanner;
    manager.admobBannerSize = admobBannerSize;
    manager.admobBannerPosition = admobBannerPosition;
    manager.answerTimeoutSeconds = answerTimeoutSeconds;
    manager.Day = Day;
    manager.Month = Month;
    manager.Year = Year;
}

// FBManager::onCreate reads InitID and isRewardedUsed at once, and onStart reads the date. Setting
// the flag later would hold back the first rewarded video until the reload timer runs out.
void AdSettings::applyTo(FBManager& manager) const {
    manager.BannerID = audience.BannerID;
    manager.InitID = audience.InitID;
    manager.NativeID = audience.NativeID;
    manager.NativeBannerID = audience.NativeBannerID;
    manager.isRewardedUsed = audience.isRewardedUsed;
    manager.RewardedID = audience.RewardedID;
    manager.Day = audience.Day;
    manager.Month = audience.Month;
    manager.Year = audience.Year;
}

void AdSettings::applyTo(AdViewScene& scene) const {
    scene.placementId = audience.testBannerID;
}

} // namespace rr
