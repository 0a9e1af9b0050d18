/*
 * Checks how ad settings travel from a JSON file to the placements the fake Audience network is
 * asked for. The first test runs the shipped and the test file through Settings::load and
 * AdSettings::parse and holds them to fixed expectations. The parameterised test spoils one field
 * in a copy of the shipped document and examines the text of the resulting SettingsError. The last
 * test applies the parsed settings to a manager in a scene and reads the placements back from the
 * fake's records.
 */
#include "AudienceFixture.h"

#include "ads/AdSettings.h"
#include "platform/app/Settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using namespace rr;
using namespace rr::testing;
using nlohmann::json;

namespace {

std::filesystem::path sourceFile(const char* relative) {
    return std::filesystem::path(RR_SOURCE_DIR) / relative;
}

AdSettings parseFile(const char* relative) {
    return AdSettings::parse(Settings::load(sourceFile(relative)));
}

TEST(AudienceSettingsFile, TheShippedAndTheTestFilesSetUpTheAudienceNetwork) {
    const AdSettings shipped = parseFile("data/config.json");
    const AdSettings::Audience& a = shipped.audience;
    for (const std::string* id :
         {&a.BannerID, &a.InitID, &a.NativeID, &a.NativeBannerID, &a.RewardedID, &a.testBannerID})
        EXPECT_FALSE(id->empty());
    EXPECT_NE(a.BannerID, a.testBannerID);
    EXPECT_FALSE(a.isRewardedUsed); // the game never asks this network for a rewarded video
    EXPECT_EQ(a.Month, 6);
    EXPECT_GT(shipped.simulatedNetworks.audience.loadSeconds, 0.0);

    const AdSettings test = parseFile("tests/data/config.test.json");
    EXPECT_TRUE(test.audience.isRewardedUsed); // so the test scene exercises them
    const SimulatedNetworkSettings& n = test.simulatedNetworks.audience;
    EXPECT_EQ(n.fill, 1.0);
    EXPECT_EQ(n.failureRate, 0.0);
    EXPECT_EQ(n.loadSeconds, 0.0);
    EXPECT_LE(n.adSeconds, 1.0);
}

// One way to break the shipped document: spoil edits the JSON in place, and message is a part of
// the error text that must then appear.
struct BadCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message;
};

class AudienceSettingsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(AudienceSettingsErrors, NameTheFieldButNeverAnId) {
    json doc = Settings::load(sourceFile("data/config.json")).root();
    // Read before spoil runs, because BannerOfWrongType overwrites this very field with 7.
    const std::string banner = doc["ads"]["audience"]["BannerID"];
    GetParam().spoil(doc);
    try {
        // The spoilt document is written back to text so that it passes through Settings again
        // before AdSettings sees it.
        AdSettings::parse(Settings::fromText(doc.dump(), "config.json"));
        FAIL() << "no SettingsError";
    } catch (const SettingsError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
        EXPECT_EQ(what.find(banner), std::string::npos) << what;
    }
}

// The out-of-range cases lie just outside or below the range they name: Day 0 against 1 to 31,
// failureRate -0.5 against 0 to 1. The closing lambda turns a case's name into the test's name, so
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudienceSettingsErrors,
    ::testing::Values(
        BadCase{"NoAudienceSection", [](json& d) { d["ads"].erase("audience"); },
                "ads.audience: expected an object"},
        BadCase{"InterstitialMissing", [](json& d) { d["ads"]["audience"].erase("InitID"); },
                "ads.audience.InitID: expected a text"},
        BadCase{"BannerOfWrongType", [](json& d) { d["ads"]["audience"]["BannerID"] = 7; },
                "ads.audience.BannerID: expected a text"},
        BadCase{"RewardedSwitchMissing",
                [](json& d) { d["ads"]["audience"].erase("isRewardedUsed"); },
                "ads.audience.isRewardedUsed: expected true or false"},
        BadCase{"TestPlacementMissing", [](json& d) { d["ads"]["audience"].erase("testBannerID"); },
                "ads.audience.testBannerID: expected a text"},
        BadCase{"DayOutOfRange", [](json& d) { d["ads"]["audience"]["releaseDate"]["Day"] = 0; },
                "ads.audience.releaseDate.Day: expected a whole number from 1 to 31"},
        BadCase{"NoSimulatedNetwork", [](json& d) { d["simulatedNetworks"].erase("audience"); },
                "simulatedNetworks.audience: expected an object"},
        BadCase{"FailureRateOutOfRange",
                [](json& d) { d["simulatedNetworks"]["audience"]["failureRate"] = -0.5; },
                "simulatedNetworks.audience.failureRate: expected a number from 0 to 1"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

using AppliedAudienceSettingsTest = AudienceTest;

TEST_F(AppliedAudienceSettingsTest, ApplyToSetsUpTheManagerAndItsPlacementsReachTheNetwork) {
    const AdSettings s = parseFile("tests/data/config.test.json");
    // The builder refers to the local s, so this scene must be loaded within the test body.
    rt.catalogue().add(
        "Configured", [&](Scene& scene) { s.applyTo(scene.create("FBManager").add<FBManager>()); });
    rt.startWith("Configured");
    rt.frame(step);
    FBManager* fb = FBManager::Instance(rt);
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->NativeBannerID, s.audience.NativeBannerID);
    EXPECT_EQ(fb->Year, s.audience.Year);
    EXPECT_EQ(audience.interstitial().placement, s.audience.InitID);
    // Relies on isRewardedUsed being true in the test file; otherwise there is no rewarded video
    // and rewardedVideo() would take the back of an empty list.
    EXPECT_EQ(audience.rewardedVideo().placement, s.audience.RewardedID);
    // The banner is created on request and not at start, so this call has to come before banner()
    // is read.
    fb->ShowBanner(AudienceAdPosition::BOTTOM);
    EXPECT_EQ(audience.banner().placement, s.audience.BannerID);
}

} // namespace
