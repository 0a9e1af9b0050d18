/*
 * Runs the level list of one career mode, from seeding missing store keys to loading the chosen
 * race. career selects the path: the second mode uses StuntRacing and the keys ending in 1, and
 * anything else, null included, uses GTRacing. Either path writes the run's opening level into the
 * mode's key, restores the scroll position and turns the stored unlock value into locks.
 * levelClick then stores the choice, raises the loading screen and schedules the scene change.
 */
#include "menus/levelselection.h"

#include "ads/AdManager.h"
#include "ads/FBManager.h"
#include "menus/MenuStore.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "shell/GameSession.h"
#include "shell/GarageMusic.h"
#include "shell/Tutorial.h"

#include <algorithm>

namespace rr {

namespace {
constexpr const char* screenName = "level selection";

// Gives null both for an empty reference and for an object without a Button, so callers need a
// single check.
Button* buttonOf(const Ref<SceneObject>& entry) {
    SceneObject* object = entry.get();
    return object ? object->get<Button>() : nullptr;
}
} // namespace

void levelselection::onCreate() {
    LevelActive = runtime().activeSceneName();
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->ShowBanner();
    if (auto store = MenuStore::open(runtime(), screenName)) {
        // SelectedLevel alone decides for all four keys, so both modes are seeded together. An
        // unlock value of 0 leaves just the first level open.
        if (!store->hasKey(keys::SelectedLevel)) {
            store->setInt(keys::Unlock, 0);
            store->setInt(keys::SelectedLevel, 0);
            store->setInt(keys::Unlock1, 0);
            store->setInt(keys::SelectedLevel1, 0);
        }
        if (!store->hasKey(keys::ContainerPos)) {
            store->setFloat(keys::ContainerPos, 0.0f);
            store->setFloat(keys::ContainerPos1, 0.0f);
        }
        MenuStore::showCounters(*store, upperlayerText);
    }
    // The drawn number indexes a three-entry array, so it has to be 0, 1 or 2.
    const int drawn = runtime().random().range(0, static_cast<int>(loadingSprite.size()));
    if (Image* picture = loadingPicture.get())
        picture->picture = loadingSprite[static_cast<std::size_t>(drawn)];
    if (career == &CareerMode::second())
        StuntRacing();
    else
        GTRacing();
    // The tutorial cue comes 0.7 s after the screen is created.
    invoke(0.7f, &levelselection::Tutstats);
    playListMusic();
    if (FBManager* fb = FBManager::Instance(runtime()))
        fb->HideBanner();
}

void levelselection::playListMusic() {
    SceneObject* player = GarageMusic::kept(runtime());
    AudioSource* music = player ? player->get<AudioSource>() : nullptr;
    // The music player belongs to GarageMusic and may be absent; then no clip is drawn and the
    // list stays without music of its own.
    if (!music)
        return;
    const int drawn = runtime().random().range(0, static_cast<int>(audioclip.size()));
    music->clip = audioclip[static_cast<std::size_t>(drawn)];
    music->play();
}

void levelselection::onFrame() {
    // The bar gains 0.2 per second, so half a second adds 0.1, and the cap holds it at 1.
    if (Image* fill = loadingfill.get())
        fill->fillAmount = std::min(1.0f, fill->fillAmount + 0.2f * runtime().clock().deltaTime());
}

void levelselection::GTRacing() {
    prepareList(keys::SelectedLevel, keys::ContainerPos);
    unloackLevel();
}

void levelselection::StuntRacing() {
    prepareList(keys::SelectedLevel1, keys::ContainerPos1);
    unloackLevel1();
}

void levelselection::prepareList(const FixedKey& levelKey, const FixedKey& positionKey) {
    auto store = MenuStore::open(runtime(), screenName);
    if (!store)
        return;
    // The list never stores a level past the last one: a race that moved on from level 20
    // brings the player back to it.
    // The level the list opens on is the run's (GameSession::openingLevel): 0 at start, moved on
    // by the race's "Next" and "CivicYes"; opening a list writes it into the mode's level key.
    int& opening = GameSession::of(runtime()).openingLevel;
    // opening refers to the session's own value, so the clamp corrects it there as well as in the
    // store: 20 becomes 19 and -1 becomes 0.
    if (opening < 0 || opening >= levelCount) {
        Log::warn("level selection: level ", opening, " is outside the list");
        opening = std::clamp(opening, 0, levelCount - 1);
    }
    store->setInt(levelKey, opening);
    // Only the horizontal position is restored; the vertical one is set to 0.
    if (ScrollRect* list = container.get())
        list->setContentPosition({store->getFloat(positionKey), 0.0f});
}

void levelselection::unloackLevel() {
    if (auto store = MenuStore::open(runtime(), screenName))
        showLocks(store->getInt(keys::Unlock));
}

void levelselection::unloackLevel1() {
    if (auto store = MenuStore::open(runtime(), screenName))
        showLocks(store->getInt(keys::Unlock1));
}

void levelselection::showLocks(int unlockValue) {
    // The first level is always open: a damaged store's negative value would lock every level
    // and leave the mode unplayable.
    if (unlockValue < 0) {
        Log::warn("level selection: stored unlock value ", unlockValue,
                  " is below 0; level 1 is open");
        unlockValue = 0;
    }
    // The unlock value is the highest open index, not a count: 3 opens indexes 0 to 3 and locks 4
    // to 19. A value of 19 or more opens the whole list.
    for (int j = 0; j < levelCount; ++j) {
        const bool isLocked = j > unlockValue;
        const auto index = static_cast<std::size_t>(j);
        // The lock object and the button are handled separately, so an entry that lacks one still
        // gets the other set.
        if (SceneObject* lock = locked[index].get())
            lock->setActive(isLocked);
        if (Button* button = buttonOf(levels[index]))
            button->interactable = !isLocked;
    }
}

void levelselection::levelClick(int number) {
    auto store = MenuStore::open(runtime(), screenName);
    if (!store)
        return;
    // number counts from 0, so 19 is the last level. The check precedes the tutorial step, the
    // loading screen and the store, and a refused click changes none of them.
    if (number < 0 || number >= levelCount) {
        // A level the lists do not have: the race would index past its tracks.
        Log::warn("level selection: no level ", number);
        return;
    }
    showCoachMark(Tutorial(*store).advance(TutorialEvent::LevelChosen));
    if (SceneObject* screen = loading.get())
        screen->setActive(true);
    // The level is stored at once under the mode's own key, while the scene change waits 3 s
    // behind the loading screen.
    if (career == &CareerMode::second()) {
        store->setInt(keys::SelectedLevel1, number);
        invoke(3.0f, &levelselection::ImpossobleScene);
    } else {
        store->setInt(keys::SelectedLevel, number);
        invoke(3.0f, &levelselection::SceneLaod);
    }
}

void levelselection::ImpossobleScene() {
    runtime().loadScene(CareerMode::second().raceScene.name);
}

void levelselection::SceneLaod() {
    runtime().loadScene(CareerMode::first().raceScene.name);
}

void levelselection::Tutstats() {
    if (auto store = MenuStore::open(runtime(), screenName))
        showCoachMark(Tutorial(*store).advance(TutorialEvent::LevelSelectionCue));
}

// The move may hold no answer for this screen, and then the picture keeps its state. The inner
// condition tests whether there is an answer; the answer itself, true or false, is what setActive
// receives.
void levelselection::showCoachMark(const TutorialMove& move) {
    if (Image* picture = Tutstates.get())
        if (const std::optional<bool> on = move.leaves({TutorialScreen::LevelSelection, 0}))
            picture->object().setActive(*on);
}

void levelselection::backBtn() {
    GarageMusic::returnToGarage(runtime());
}

} // namespace rr
