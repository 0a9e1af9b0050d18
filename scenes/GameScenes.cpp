/*
 * Fills the runtime's scene catalogue with one builder for each scene. A builder is a closure that
 * makes its scene only when it is called, so registering creates no scene objects. Most scenes are
 * registered under the name in their SceneId row, while the two loaders take theirs from the
 * settings. The order of the calls fixes the build positions.
 */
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
#include "shell/SceneId.h"

#include <string>

namespace rr {

void GameScenes::registerAll(Runtime& runtime, const SceneSettings& settings) {
    SceneCatalogue& c = runtime.catalogue();
    // Registered in the table's order, so each scene lands at its row's build position.
    auto add = [&c](const SceneId&, std::string_view name, SceneCatalogue::Builder build) {
        c.add(std::string(name), std::move(build));
    };
    auto addNamed = [&add](const SceneId& id, SceneCatalogue::Builder build) {
        add(id, id.name, std::move(build));
    };
    // The closure holds its own copy of the settings, because it can be called after the caller's
    // reference has ended.
    addNamed(SceneId::Splash, [settings](Scene& s) { StartupScenes::splash(s, settings); });
    add(SceneId::StartupLoader, settings.loaderScene, [](Scene& s) { StartupScenes::loader(s); });
    addNamed(SceneId::ModeSelection,
             [settings](Scene& s) { MenuScenes::modeSelection(s, settings); });
    addNamed(SceneId::Main, [settings](Scene& s) { MainScene::build(s, settings); });
    addNamed(SceneId::FreeMode, [settings](Scene& s) { FreeModeScene::build(s, settings); });
    // The level lists of the modes come first and their races follow in a second loop. One merged
    // loop would alternate the two and shift build positions.
    for (const CareerMode& mode : CareerMode::modes)
        addNamed(mode.listScene,
                 [settings, &mode](Scene& s) { MenuScenes::levelSelection(s, settings, mode); });
    for (const CareerMode& mode : CareerMode::modes)
        addNamed(mode.raceScene,
                 [settings, &mode](Scene& s) { RaceScenes::race(s, settings, mode); });
    addNamed(SceneId::MainMenuNew, [settings](Scene& s) { MainMenuNewScene::build(s, settings); });
    addNamed(SceneId::NativeBannerAdScene,
             [settings](Scene& s) { AdTestScenes::nativeBanner(s, settings); });
    addNamed(SceneId::AdTestScene, [](Scene& s) { AdTestScenes::adTest(s); });
    add(SceneId::MenuLoader, settings.secondLoaderScene,
        [](Scene& s) { StartupScenes::secondLoader(s); });
}

} // namespace rr
