#include "scenes/GameScenes.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "scenes/AdTestScenes.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "scenes/StartupScenes.h"

namespace rr {

namespace {
// Screens whose content arrives with their own subsystems show their title until then.
SceneCatalogue::Builder titled(const char* title) {
    return [title](Scene& scene) {
        SceneObject& canvas = scene.create("Canvas");
        ScreenKit::backdrop(canvas, "Background", {0.08f, 0.1f, 0.2f, 1.0f});
        ScreenKit::label(canvas, "Title", {0, 40, 1280, 80}, title, 56.0f);
    };
}
} // namespace

void GameScenes::registerAll(Runtime& runtime, const SceneSettings& settings) {
    SceneCatalogue& c = runtime.catalogue();
    c.add("Splash", [settings](Scene& s) { StartupScenes::splash(s, settings); });
    c.add(settings.loaderScene, [](Scene& s) { StartupScenes::loader(s); });
    c.add("ModeSelection", titled("Choose a mode"));
    c.add("Main", titled("Garage"));
    c.add("FreeMode", titled("Free drive"));
    c.add("LevelSelction", titled("Career: stunt tracks"));
    c.add("LevelSelctionImpossibe", titled("Career: impossible tracks"));
    c.add("LevelsScene", titled("Race"));
    c.add("ImpossibleReradu", titled("Race"));
    c.add("MainMenuNew", titled("Choose your car"));
    c.add("NativeBannerAdScene", [settings](Scene& s) { AdTestScenes::nativeBanner(s, settings); });
    c.add("AdTestScene", [](Scene& s) { AdTestScenes::adTest(s); });
    c.add(settings.secondLoaderScene, [](Scene& s) { StartupScenes::secondLoader(s); });
}

} // namespace rr
