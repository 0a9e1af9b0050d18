/*
 * Checks that JSON becomes AdSettings, that faulty input ends in a SettingsError naming the field,
 * and that applyTo carries the values into a manager. Good input comes from the configuration
 * files on disk; each error case takes a fresh copy of the shipped document, spoils one entry and
 * parses it again. The last test follows the whole path, from the file through the AdManager to
 * the ids the fake SDKs receive.
 */
#include "AdManagerFixture.h"

#include "ads/AdSettings.h"
#include "platform/app/Settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;
using nlohmann::json;

namespace {

std::filesystem::path sourceFile(const char* relative) {
    // RR_SOURCE_DIR makes the path independent of the directory the tests are started in.
    return std::filesystem::path(RR_SOURCE_DIR) / relative;
}

json shippedJson() {
    // The whole document is returned by value, so a caller can spoil its copy without touching
    // another test.
    const Settings settings = Settings::load(sourceFile("data/config.json"));
    return settings.root();
}

AdSettings parseJson(const json& document) {
    // Going through text sends a changed document down the normal parsing path. The name given
    // here becomes the prefix of error messages, which the error cases check.
    return AdSettings::parse(Settings::fromText(document.dump(), "config.json"));
}

TEST(AdSettingsFile, TheShippedFileParsesToTheShippedTable) {
    const AdSettings s = AdSettings::parse(Settings::load(sourceFile("data/config.json")));
    // An ASSERT, because the loop below indexes five entries and must not run on a shorter table.
    ASSERT_EQ(s.adSequences.size(), 5u);
    // The row number is the sequence id, here and in failOvers.
    const std::vector<std::vector<AdNetwork>> networks = {
        {N::ADMOBINTERSTITIAL, N::CHARTBOOST},
        {N::CHARTBOOST, N::VIDEOADS},
        {N::VIDEOADS, N::ADMOBINTERSTITIAL},
        {N::ADMOBINTERSTITIAL, N::VIDEOADS, N::CHARTBOOST},
        {N::VIDEOADSREWARDEDVIDEO, N::CHARTBOOSTREWARDEDVIDEO},
    };
    const AdNetwork failOvers[] = {N::VIDEOADS, N::ADMOBINTERSTITIAL, N::CHARTBOOST, N::VIDEOADS,
                                   N::CHARTBOOSTREWARDEDVIDEO};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.adSequences[i].adSequence, networks[i]);
        EXPECT_EQ(s.adSequences[i].failOver, failOvers[i]);
        EXPECT_EQ(s.adSequences[i].skipFirst, i != 4); // a rewarded request is never swallowed
    }
    EXPECT_TRUE(s.admobBanner);
    EXPECT_EQ(s.admobBannerSize, BannerSize::SmartBanner);
    EXPECT_EQ(s.admobBannerPosition, AdMobAdPosition::Top);
    EXPECT_EQ(s.Day, 1);
    EXPECT_EQ(s.Month, 6);
    EXPECT_EQ(s.Year, 2026);
    // Only its presence is checked, so a failure does not print the signature.
    EXPECT_FALSE(s.aSChartboostSignature.empty());
    EXPECT_EQ(s.simulatedNetworks.admob.fill, 1.0);
    // These two are lower bounds, so the shipped timings can be tuned without changing this test.
    EXPECT_GT(s.simulatedNetworks.videoads.loadSeconds, 0.0);
    EXPECT_GT(s.simulatedNetworks.chartboost.adSeconds, 1.0);
}

TEST(AdSettingsFile, TheTestFileHasReadyNetworksWithoutLoadTimeAndShortAds) {
    const AdSettings s =
        AdSettings::parse(Settings::load(sourceFile("tests/data/config.test.json")));
    ASSERT_EQ(s.adSequences.size(), 5u);
    for (const SimulatedNetworkSettings* n :
         {&s.simulatedNetworks.admob, &s.simulatedNetworks.chartboost,
          &s.simulatedNetworks.videoads}) {
        EXPECT_EQ(n->fill, 1.0);
        EXPECT_EQ(n->failureRate, 0.0);
        EXPECT_EQ(n->loadSeconds, 0.0);
        // adSeconds has an upper bound instead of a fixed 0 because the parser rejects 0 for it,
        // as the AdSecondsZero case shows; loadSeconds may be 0.
        EXPECT_LE(n->adSeconds, 1.0);
    }
}

TEST(AdSettingsFile, OtherSectionsAndFurtherNetworksAreLeftAlone) {
    json doc = shippedJson();
    doc["store"] = {{"anything", {1, 2, 3}}};
    // A text would be an error as the fill of a known network, so the absence of an exception
    // shows that this entry is not examined.
    doc["simulatedNetworks"]["unknownNetwork"] = {{"fill", "whatever"}};
    EXPECT_NO_THROW(parseJson(doc));
}

struct BadCase {
    // Becomes part of the generated test's name, so it must be unique and consist of letters,
    // digits and underscores.
    const char* name;
    // Changes the test's own copy of the shipped document, so each case starts from input that
    // parses.
    std::function<void(json&)> spoil;
    const char* message; // the expected "<field>: expected <what>" part
};

class AdSettingsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(AdSettingsErrors, NameTheFieldAndWhatWasExpectedButNeverAValue) {
    json doc = shippedJson();
    // Read before spoiling, because some cases remove or overwrite the signature.
    const std::string signature = doc["ads"]["aSChartboostSignature"];
    GetParam().spoil(doc);
    try {
        parseJson(doc);
        // Reached only if parsing accepted the spoiled document, which is a failure too.
        FAIL() << "no SettingsError";
    } catch (const SettingsError& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(what.rfind("config.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
        // Checked in every case, also where another field is at fault, so that no message quotes
        // the signature.
        EXPECT_EQ(what.find(signature), std::string::npos) << what;
    }
}

// The paths count from 0, as the JSON arrays do. Range cases sit just outside the limit, such as 7
// for 0 to 6 and 13 for 1 to 12, and erasing entry 4 leaves four sequences where five are needed.
// Texts ending in an open bracket and a first name check only the start of the list of allowed
// names.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsErrors,
    ::testing::Values(
        BadCase{"UnknownNetwork",
                [](json& d) { d["ads"]["sequences"][1]["networks"][0] = "FACEBOOK"; },
                "ads.sequences[1].networks[0]: expected an ad network name (EMPTY, "},
        BadCase{"UnknownFailOver", [](json& d) { d["ads"]["sequences"][2]["failOver"] = "admob"; },
                "ads.sequences[2].failOver: expected an ad network name"},
        BadCase{"NetworkOfWrongType", [](json& d) { d["ads"]["sequences"][0]["networks"][1] = 2; },
                "ads.sequences[0].networks[1]: expected an ad network name"},
        BadCase{"FlagOfWrongType", [](json& d) { d["ads"]["admobBanner"] = "yes"; },
                "ads.admobBanner: expected true or false"},
        BadCase{"SkipFirstMissing", [](json& d) { d["ads"]["sequences"][3].erase("skipFirst"); },
                "ads.sequences[3].skipFirst: expected true or false"},
        BadCase{"SignatureMissing", [](json& d) { d["ads"].erase("aSChartboostSignature"); },
                "ads.aSChartboostSignature: expected a text"},
        BadCase{"SignatureOfWrongType", [](json& d) { d["ads"]["aSChartboostSignature"] = 5; },
                "ads.aSChartboostSignature: expected a text"},
        BadCase{"NoAdsSection", [](json& d) { d.erase("ads"); }, "ads: expected an object"},
        BadCase{"TooFewSequences", [](json& d) { d["ads"]["sequences"].erase(4); },
                "ads.sequences: expected an array of at least 5 sequences"},
        BadCase{"SequencesNotAnArray", [](json& d) { d["ads"]["sequences"] = json::object(); },
                "ads.sequences: expected an array"},
        BadCase{"UnknownBannerSize", [](json& d) { d["ads"]["admobBannerSize"] = "Huge"; },
                "ads.admobBannerSize: expected a banner size (Banner, "},
        BadCase{"PositionOutOfRange", [](json& d) { d["ads"]["admobBannerPosition"] = 7; },
                "ads.admobBannerPosition: expected a whole number from 0 to 6"},
        BadCase{"MonthOutOfRange", [](json& d) { d["ads"]["releaseDate"]["Month"] = 13; },
                "ads.releaseDate.Month: expected a whole number from 1 to 12"},
        BadCase{"FillOutOfRange",
                [](json& d) { d["simulatedNetworks"]["chartboost"]["fill"] = 1.5; },
                "simulatedNetworks.chartboost.fill: expected a number from 0 to 1"},
        BadCase{"AdSecondsMissing",
                [](json& d) { d["simulatedNetworks"]["videoads"].erase("adSeconds"); },
                "simulatedNetworks.videoads.adSeconds: expected a number of seconds above 0"},
        BadCase{"AdSecondsZero", [](json& d) { d["simulatedNetworks"]["admob"]["adSeconds"] = 0; },
                "simulatedNetworks.admob.adSeconds: expected a number of seconds above 0"},
        BadCase{"NetworkEntryMissing", [](json& d) { d["simulatedNetworks"].erase("admob"); },
                "simulatedNetworks.admob: expected an object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

using AppliedSettingsTest = AdManagerTest;

TEST_F(AppliedSettingsTest, ApplyToSetsUpTheManagerAndItsIdsReachTheSdks) {
    const AdSettings s = AdSettings::parse(Settings::load(sourceFile("data/config.json")));
    // The hook holds s by reference and is run by start(), so s has to outlive that call.
    setup = [&](AdManager& m) { s.applyTo(m); };
    AdManager& m = start();
    EXPECT_EQ(m.adSequences.size(), 5u);
    EXPECT_EQ(m.admobBannerSize, BannerSize::SmartBanner);
    EXPECT_EQ(m.Month, 6);
    m.ShowSequence(1); // swallowed
    m.ShowSequence(1); // Chartboost, which starts with the configured ids
    EXPECT_EQ(chartboost.appId, s.aSChartboostID);
    EXPECT_EQ(chartboost.appSignature, s.aSChartboostSignature);
    // The banner's id can be seen once ShowBanner has made the fake create a banner; the ASSERT
    // keeps a null pointer from being read.
    m.ShowBanner();
    ASSERT_NE(admob.banner, nullptr);
    EXPECT_EQ(admob.banner->unitId, s.aSAdmobBannerID);
}

} // namespace
