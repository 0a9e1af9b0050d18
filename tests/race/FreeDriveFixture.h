#pragma once

#include "ads/AdManager.h"
#include "content/CityLayout.h"
#include "content/CityReader.h"
#include "platform/ads/AdEvents.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/social/PlayGamesPlatform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "race/freeModeController.h"
#include "scenes/FreeModeScene.h"
#include "scenes/SceneSettings.h"
#include "services/GPGManager.h"
#include "shell/GarageMusic.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgardePrefrenceSetter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr::testing {

// Play services that sign everyone in and remember which achievements were reported.
class RecordingPlayGames : public PlayGamesPlatform {
  public:
    std::vector<std::string> reported;
    void activate() override {}
    void authenticate(Answer answer) override { answer(true); }
    bool authenticated() const override { return true; }
    void setGravity(PopupGravity) override {}
    void reportScore(std::int64_t, const std::string&, Answer answer) override { answer(true); }
    void reportProgress(const std::string& id, double, Answer answer) override {
        reported.push_back(id);
        answer(true);
    }
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
};

// What the runtime reaches as services; declared first so that it outlives every script.
struct FreeDriveServices {
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    AdEvents events;
    ClipLibrary clips;
    RecordingPlayGames playGames;
    AudioMixer mixer;
    FreeDriveServices() {
        for (const char* name : {"music0", "music1", "music2", "nitro", "click"})
            clips.add(std::make_shared<AudioClip>(name, std::vector<float>(64, 0.0f)));
    }
};

// The free drive scene as the game registers it, on the shipped city and the test settings,
// with the ad manager and play services manager that survive loads (as the splash and the
// garage leave them) and the garage's surviving music player. The other scenes are empty
// stand-ins at their build positions.
class FreeDriveTest : public FreeDriveServices, public ::testing::Test {
  protected:
    static constexpr float step = 1.0f / 60.0f;

    FreeDriveTest()
        : settings(SceneSettings::parse(
              Settings::load(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json"))),
          city(CityReader::read(std::string(RR_SOURCE_DIR) + "/data/city.json")) {
        rt.provide<KeyValueStore>(kv.get());
        rt.provide<AdEvents>(&events);
        rt.provide<ClipLibrary>(&clips);
        rt.provide<PlayGamesPlatform>(&playGames);
        mixer.attach(rt);
        events.onSequenceRequested([this](int id) { requests.push_back(id); });
        rt.onSceneChange([this](const std::string& name) { loads.push_back(name); });
        SceneCatalogue& c = rt.catalogue();
        c.add("Start", [this](Scene& s) { start(s); });
        c.add("Loader", [](Scene&) {});
        c.add("ModeSelection", [](Scene&) {});
        c.add("Main", [](Scene&) {});
        c.add("FreeMode", [this](Scene& s) { FreeModeScene::build(s, settings, city); });
        rt.startWith("Start");
        rt.frame(step);
    }

    void start(Scene& scene) {
        settings.ads.applyTo(scene.create("AdManager").add<AdManager>());
        settings.playGames.applyTo(scene.create("GPGManager").add<GPGManager>());
        // The first-run upgrade values, as the splash writes them: the car's top speed and torque.
        scene.create("Upgrades").add<UpgardePrefrenceSetter>();
        SceneObject& music = scene.create("GarageMusic");
        music.add<AudioSource>();
        GarageMusic::keep(music);
    }

    ProgressStore store() { return ProgressStore(*kv); }

    void open() {
        rt.loadScene("FreeMode");
        rt.frame(step);
        ASSERT_EQ(rt.activeSceneName(), "FreeMode");
        loads.clear();
        requests.clear();
    }
    freeModeController& controller() { return *freeModeController::instance(rt); }
    void press(const std::string& name) {
        auto buttons = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(buttons.size(), 1u) << name;
        buttons.front()->click();
    }
    bool active(const std::string& name) { return rt.findByName(name) != nullptr; }
    std::string label(const std::string& name) {
        SceneObject* o = rt.findByName(name);
        Label* l = o ? o->get<Label>() : nullptr;
        return l ? l->text : "(no label " + name + ")";
    }
    // Runs frames until `done` holds or `seconds` of unscaled time have passed.
    template <class Done> bool runUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / step); ++i) {
            if (done())
                return true;
            rt.frame(step);
        }
        return done();
    }
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }
    // Runs the countdown out: a gift stands in the city.
    void waitForGift() {
        ASSERT_TRUE(runUntil([this] { return active("GirlPanel"); }, 10.0));
    }
    VehicleController* car() { return VehicleController::findPlayer(rt); }

    SceneSettings settings;
    CityLayout city;
    Runtime rt;
    std::vector<int> requests;
    std::vector<std::string> loads;
};

} // namespace rr::testing
