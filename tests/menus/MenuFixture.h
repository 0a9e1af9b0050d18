/*
 * Runs the menu scenes for the tests on an in-memory store, silent clips and a Runtime that
 * advances by a fixed step. The constructor provides the services, registers the scenes and runs
 * the Start scene, whose objects outlive later loads. A test then fills the store, calls open()
 * for a screen and drives it with press() and runFor(), reading results from the store, loads and
 * requests.
 */
#pragma once

#include "ads/AdManager.h"
#include "menus/levelselection.h"
#include "platform/ads/AdEvents.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiQuery.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneSettings.h"
#include "shell/GameSession.h"
#include "shell/GarageMusic.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::testing {

// What the runtime reaches as services; declared first so that it outlives every script.
struct MenuServices {
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    AdEvents events;
    ClipLibrary clips;
    MenuServices() {
        for (int i = 0; i < 3; ++i)
            clips.add(std::make_shared<AudioClip>("music" + std::to_string(i),
                                                  std::vector<float>(64, 0.0f)));
    }
};

// The menu scenes as the game registers them, with the test settings, an ad manager that
// survives loads (as the splash leaves it) and the garage's surviving music player. The other
// scenes are empty stand-ins at the build positions the menus load by number.
class MenuTest : public MenuServices, public ::testing::Test {
  protected:
    static constexpr float step = 1.0f / 60.0f;

    MenuTest()
        : settings(SceneSettings::parse(
              Settings::load(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json"))) {
        rt.provide<KeyValueStore>(kv.get());
        rt.provide<AdEvents>(&events);
        rt.provide<ClipLibrary>(&clips);
        events.onSequenceRequested([this](int id) { requests.push_back(id); });
        rt.onSceneChange([this](const std::string& name) { loads.push_back(name); });
        // The order of these adds gives the build positions, so a scene added in between would
        // shift the numbers the menus load by.
        SceneCatalogue& c = rt.catalogue();
        c.add("Start", [this](Scene& s) { start(s); });
        c.add("Loader", [](Scene&) {});
        c.add("ModeSelection", [this](Scene& s) { MenuScenes::modeSelection(s, settings); });
        c.add("Main", [](Scene&) {});
        c.add("FreeMode", [](Scene&) {});
        // The builders run after this loop has ended; holding mode by reference works because
        // modes is a static member and not a copy made here.
        for (const CareerMode& mode : CareerMode::modes)
            c.add(std::string(mode.listScene.name),
                  [this, &mode](Scene& s) { MenuScenes::levelSelection(s, settings, mode); });
        c.add("LevelsScene", [](Scene&) {});
        c.add("ImpossibleReradu", [](Scene&) {});
        rt.startWith("Start");
        rt.frame(step);
    }

    void start(Scene& scene) {
        settings.ads.applyTo(scene.create("AdManager").add<AdManager>());
        SceneObject& music = scene.create("GarageMusic");
        music.add<AudioSource>();
        GarageMusic::keep(music);
    }

    ProgressStore store() { return ProgressStore(*kv); }

    void open(const std::string& scene) {
        rt.loadScene(scene);
        rt.frame(step);
        // A failed ASSERT leaves open() and not the calling test. The records are emptied last, so
        // loads and requests hold what happens after the screen is up.
        ASSERT_EQ(rt.activeSceneName(), scene);
        loads.clear();
        requests.clear();
    }
    void press(const std::string& name) {
        // None or several buttons of the name fail the test without a click. No frame runs here,
        // so timed effects wait for runFor().
        auto buttons = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(buttons.size(), 1u) << name;
        buttons.front()->click();
    }
    bool pressable(const std::string& name) {
        return UiQuery::pressableButtons(rt, name).size() == 1;
    }
    bool active(const std::string& name) { return rt.findByName(name) != nullptr; }
    template <class T> T* find(const std::string& name) {
        SceneObject* object = rt.findByName(name);
        return object ? object->get<T>() : nullptr;
    }
    void runFor(double seconds) {
        // Rounds to whole frames: 1.0 / step comes to just under 60 because step is a float, and
        // without the 0.5 the cast would give 59.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5); ++i)
            rt.frame(step);
    }

    // Declared before rt, and so destroyed after it: the scene builders in rt's catalogue read
    // these settings.
    SceneSettings settings;
    Runtime rt;
    std::vector<int> requests;
    std::vector<std::string> loads;
};

} // namespace rr::testing
