#pragma once

#include "ads/AdSettings.h"
#include "garage/DecorationSettings.h"
#include "race/FreeModeSettings.h"
#include "scenes/GarageSettings.h"
#include "scenes/RaceSettings.h"
#include "services/PlayGamesSettings.h"
#include "shell/StorePages.h"

#include <string>

namespace rr {

class Settings;

// What the scene set-up takes from the deployment's settings.
struct SceneSettings {
    AdSettings ads;
    StorePages storePages;
    DecorationSettings decorations;
    FreeModeSettings freeMode;
    PlayGamesSettings playGames;
    GarageSettings garage;
    RaceSettings race;
    // The two start-up loader scenes: the one the splash goes to, and the one that leads to the
    // second menu scene.
    std::string loaderScene;
    std::string secondLoaderScene;

    static SceneSettings parse(const Settings& settings);
};

} // namespace rr
