#include "scenes/GameScenes.h"

#include "platform/runtime/Runtime.h"
#include "scenes/AdTestScenes.h"
#include "scenes/FreeModeScene.h"
#include "scenes/MainMenuNewScene.h"
#include "scenes/MainScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/RaceScenes.h"
#include "scenes/SceneSettings.h"
#include "scenes/StartupScenes.h"
#include "shell/CareerMode.h"

namespace rr {

void GameScenes::registerAll(Runtime& runtime, const SceneSettings& settings) {
    SceneCatalogue& c = runtime.catalogue();
    c.add("Splash", [settings](Scene& s) { StartupScenes::splash(s, settings); });
    c.add(settings.loaderScene, [](Scene& s) { StartupScenes::loader(s); });
    c.add("ModeSelection", [settings](Scene& s) { MenuScenes::modeSelection(s, settings); });
    c.add("Main", [settings](Scene& s) { MainScene::build(s, settings); });
    c.add("FreeMode", [settings](Scene& s) { FreeModeScene::build(s, settings); });
    for (const CareerMode& mode : CareerMode::modes)
        c.add(std::string(mode.listScene),
              [settings, &mode](Scene& s) { MenuScenes::levelSelection(s, settings, mode); });
    for (const CareerMode& mode : CareerMode::modes)
        c.add(std::string(mode.raceScene),
              [settings, &mode](Scene& s) { RaceScenes::race(s, settings, mode); });
    c.add("MainMenuNew", [settings](Scene& s) { MainMenuNewScene::build(s, settings); });
    c.add("NativeBannerAdScene", [settings](Scene& s) { AdTestScenes::nativeBanner(s, settings); });
    c.add("AdTestScene", [](Scene& s) { AdTestScenes::adTest(s); });
    c.add(settings.secondLoaderScene, [](Scene& s) { StartupScenes::secondLoader(s); });
}

} // namespace rr
