/*
 * Builds the start-up scenes in code: each function fills the Scene it is given with script
 * objects first and a canvas of text after them. The splash scene sets up the ad and reward
 * managers and the upgrade values ahead of the splash script, so the order of creation matters
 * there. The two loader scenes share one screen layout and differ in the script that does the
 * loading and in the caption.
 */
#include "scenes/StartupScenes.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"
#include "ads/RewardManager.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "shell/LoaderToMainMenu.h"
#include "shell/SceneLoaderDelay.h"
#include "shell/Splaash.h"
#include "upgrades/UpgardePrefrenceSetter.h"

namespace rr {

namespace {
constexpr UiColor night{0.05f, 0.07f, 0.16f, 1.0f};
constexpr UiColor sunset{0.98f, 0.55f, 0.12f, 1.0f};

// Positions are x, y, width and height on a canvas 1280 wide. The track is centred by its numbers:
// 390 + 500 + 390 = 1280.
void loadingScreen(Scene& scene, const char* caption) {
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::backdrop(canvas, "Background", night);
    ScreenKit::label(canvas, "Title", {0, 220, 1280, 120}, "RAMP RUSH", 96.0f).color = sunset;
    ScreenKit::label(canvas, "LoadingText", {0, 420, 1280, 60}, caption, 32.0f);
    ScreenKit::panel(canvas, "LoadingTrack", {390, 500, 500, 16}, {0.2f, 0.2f, 0.3f, 1.0f});
}
} // namespace

void StartupScenes::splash(Scene& scene, const SceneSettings& settings) {
    // The ad manager comes first so that it is the instance when the splash asks for an ad.
    settings.ads.applyTo(scene.create("AdManager").add<AdManager>());
    settings.ads.applyTo(scene.create("FBManager").add<FBManager>());
    scene.create("RewardManager").add<RewardManager>();
    // The upgrade values must exist before the garage or a race reads them.
    scene.create("UpgradePrefrences").add<UpgardePrefrenceSetter>();
    // loaderScene is assigned after add has returned, so code that runs inside add cannot read it
    // yet.
    scene.create("Splash").add<Splaash>().loaderScene = settings.loaderScene;
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::backdrop(canvas, "Background", night);
    ScreenKit::label(canvas, "Title", {0, 250, 1280, 140}, "RAMP RUSH", 120.0f).color = sunset;
    ScreenKit::label(canvas, "Tagline", {0, 400, 1280, 50}, "Stunt tracks. Nitro. No brakes.",
                     30.0f);
}

void StartupScenes::loader(Scene& scene) {
    scene.create("Loader").add<SceneLoaderDelay>();
    loadingScreen(scene, "Loading the garage...");
}

void StartupScenes::secondLoader(Scene& scene) {
    scene.create("Loader").add<LoaderToMainMenu>();
    loadingScreen(scene, "Loading...");
}

} // namespace rr
