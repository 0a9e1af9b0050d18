/*
 * Gathers the settings of all scene builders into one value: each section parses its own part, and
 * the two loader scene names are read and checked here.
 */
#include "scenes/SceneSettings.h"

#include "platform/app/Settings.h"

namespace rr {

SceneSettings SceneSettings::parse(const Settings& settings) {
    SceneSettings out;
    out.ads = AdSettings::parse(settings);
    out.storePages = StorePages::parse(settings);
    out.decorations = DecorationSettings::parse(settings);
    out.freeMode = FreeModeSettings::parse(settings);
    out.playGames = PlayGamesSettings::parse(settings);
    out.garage = GarageSettings::parse(settings);
    out.race = RaceSettings::parse(settings);
    const Settings::Node startup = settings.top().child("startup");
    out.loaderScene = startup.text("loaderScene");
    out.secondLoaderScene = startup.text("secondLoaderScene");
    if (out.loaderScene.empty())
        startup.fail("loaderScene", "a scene name");
    // Equal names are refused like an empty one, since the two loaders lead to different places
    // and are told apart by name.
    if (out.secondLoaderScene.empty() || out.secondLoaderScene == out.loaderScene)
        startup.fail("secondLoaderScene", "a scene name other than loaderScene");
    return out;
}

} // namespace rr
