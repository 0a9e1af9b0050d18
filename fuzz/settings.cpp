// The settings loader on any text: Settings::fromText and SceneSettings::parse, which reads every
// section of data/config.json, either throw the one-line SettingsError or give settings that
// keep the ranges the game relies on, each number equal to the one the file holds.

#include "platform/app/Settings.h"
#include "FuzzCheck.h"
#include "ads/ReleaseDate.h"
#include "garage/CarCatalogue.h"
#include "scenes/SceneSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

namespace {
using rr::fuzzCheck;
using rr::SceneSettings;

void checkRanges(const SceneSettings& s) {
    fuzzCheck(s.ads.adSequences.size() >= rr::AdSettings::minimumSequences,
              "an ad sequence for every number the game asks for");
    fuzzCheck(s.garage.prices.size() == 10 && s.garage.carStars.size() == 3,
              "a price for each of the 10 cars and three star texts");
    for (const std::string& price : s.garage.prices)
        fuzzCheck(rr::CarCatalogue::parsePrice(price).has_value(), "every price reads as coins");
    fuzzCheck(s.freeMode.countdowns.size() == 3 && s.freeMode.coins.size() == 3 &&
                  s.freeMode.stars.size() == 3 && s.freeMode.score.size() == 3,
              "three choices of each free drive reward");
    for (const float seconds : s.freeMode.countdowns)
        fuzzCheck(seconds > 0.0f && seconds <= 3600.0f, "a countdown a player waits out");
    fuzzCheck(s.race.introSeconds >= 0 && s.race.introSeconds <= 10 && !s.race.controlsTag.empty(),
              "a race intro of 0 to 10 s and a controls tag");
    fuzzCheck(
        rr::ReleaseDate::localMidnight(s.decorations.Day, s.decorations.Month, s.decorations.Year)
            .has_value(),
        "a release date that exists");
    fuzzCheck(s.playGames.catalogue.achievements.size() == 23, "23 achievements");
    std::set<std::string> ids{s.playGames.catalogue.leaderboard.id};
    for (const auto& a : s.playGames.catalogue.achievements)
        fuzzCheck(ids.insert(a.id).second, "every play-games id once");
    fuzzCheck(!s.loaderScene.empty() && s.loaderScene != s.secondLoaderScene,
              "two different loader scenes");
}

// A whole number is the one the file holds, not a wrapped or rounded copy of it.
void checkAsWritten(const nlohmann::json& root, const SceneSettings& s) {
    fuzzCheck(root["race"]["introSeconds"] == s.race.introSeconds, "introSeconds as written");
    const nlohmann::json& release = root["decorations"]["releaseDate"];
    fuzzCheck(release["Day"] == s.decorations.Day && release["Month"] == s.decorations.Month &&
                  release["Year"] == s.decorations.Year,
              "the release date as written");
    for (std::size_t i = 0; i < 3; ++i)
        fuzzCheck(root["freeMode"]["coins"][i] == s.freeMode.coins[i] &&
                      root["freeMode"]["stars"][i] == s.freeMode.stars[i] &&
                      root["freeMode"]["score"][i] == s.freeMode.score[i],
                  "the free drive rewards as written");
    fuzzCheck(root["ads"]["admobBannerPosition"] == static_cast<int>(s.ads.admobBannerPosition),
              "the banner position as written");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const rr::Settings settings = rr::Settings::fromText(text, "config.json");
        const SceneSettings scenes = SceneSettings::parse(settings);
        checkRanges(scenes);
        checkAsWritten(settings.root(), scenes);
    } catch (const rr::SettingsError&) {
        // The one line start-up prints: the loader's expected answer to a bad file.
    }
    return 0;
}
