/*
 * Runs the mode screen: shows the counters, draws a loading picture and leads on to a level list,
 * free drive or the garage. SceneLoad is the full path to a level list: it advances the tutorial,
 * may request an ad sequence, raises the loading screen and loads the scene by name.
 * levelselectionMode reaches the same path after a delay, while FreeMode goes straight to its
 * scene without the tutorial or ad steps.
 */
#include "menus/modeselection.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"
#include "menus/MenuStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/GarageMusic.h"
#include "shell/Tutorial.h"

#include <algorithm>

namespace rr {

void modeselection::onCreate() {
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->ShowBanner();
    // The result is used as an index into three names, so it must lie between 0 and 2.
    const int drawn = runtime().random().range(0, static_cast<int>(loadingSprite.size()));
    if (Image* picture = loadingPicture.get())
        picture->picture = loadingSprite[static_cast<std::size_t>(drawn)];
    if (auto store = MenuStore::open(runtime(), "mode selection"))
        MenuStore::showCounters(*store, upperlayerText);
    invoke(1.0f, &modeselection::Tutstats);
    if (FBManager* fb = FBManager::Instance(runtime()))
        fb->HideBanner();
}

void modeselection::onFrame() {
    // Full 5 s after it starts empty; a fill past 1 would mean nothing more on screen.
    if (Image* fill = loadingfill.get())
        fill->fillAmount = std::min(1.0f, fill->fillAmount + 0.2f * runtime().clock().deltaTime());
}

void modeselection::Tutstats() {
    if (auto store = MenuStore::open(runtime(), "mode selection"))
        showCoachMark(Tutorial(*store).advance(TutorialEvent::ModeSelectionCue));
}

void modeselection::showCoachMark(const TutorialMove& move) {
    // Without an answer for this screen the picture is left as it is; an answer of false hides it.
    if (Image* picture = Tutstates.get())
        if (const std::optional<bool> on = move.leaves({TutorialScreen::ModeSelection, 0}))
            picture->object().setActive(*on);
}

void modeselection::SceneLoad(const std::string& levelList) {
    if (auto store = MenuStore::open(runtime(), "mode selection")) {
        Tutorial tutorial(*store);
        // Asked before the tutorial advances, so the answer reflects the step the player was on
        // when choosing, not the one that follows.
        const bool interstitials = tutorial.interstitialsAllowed();
        showCoachMark(tutorial.advance(TutorialEvent::ModeChosen));
        // Both conditions must hold: the stored ADD value is exactly 1 and the tutorial allowed
        // interstitials.
        if (store->getInt(keys::ADD) == 1 && interstitials)
            if (AdManager* ads = AdManager::Instance(runtime()))
                ads->ShowSequence(AdSequenceId::ModeChoice);
    }
    if (SceneObject* screen = loading.get())
        screen->setActive(true);
    runtime().loadScene(levelList);
}

void modeselection::FreeMode() {
    if (SceneObject* screen = loading.get())
        screen->setActive(true);
    runtime().loadScene(SceneId::FreeMode.position);
}

void modeselection::levelselectionMode() {
    // The scheduled method takes no argument, so openPendingLevelList supplies the list's name,
    // reading levelselectionModeScene when the 2 s are over.
    invoke(2.0f, &modeselection::openPendingLevelList);
}

void modeselection::openPendingLevelList() {
    SceneLoad(levelselectionModeScene);
}

void modeselection::back() {
    GarageMusic::returnToGarage(runtime());
}

void modeselection::openPromotion(const StorePages::Promotion& page) {
    page.open(runtime());
}

void modeselection::ButtonClick(const Button& pressed) {
    // The page is looked up by the name of the button's object, so renaming that object changes
    // what is asked for.
    storePages.openPromotion(runtime(), pressed.object().name());
}

} // namespace rr
