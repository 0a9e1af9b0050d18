#pragma once

#include "garage/MainMenuController.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesPlatform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"
#include "scenes/MainScene.h"
#include "scenes/SceneSettings.h"
#include "shell/ProgressStore.h"
#include "upgrades/UpgardePrefrenceSetter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// Records the achievements reported; always signed in.
class FakePlayGames : public PlayGamesPlatform {
  public:
    std::vector<std::string> reported;
    void activate() override {}
    void authenticate(Answer answer) override { answer(true); }
    bool authenticated() const override { return true; }
    void setGravity(PopupGravity) override {}
    void reportScore(std::int64_t, const std::string&, Answer) override {}
    void reportProgress(const std::string& id, double, Answer) override { reported.push_back(id); }
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
};

// The garage scene as the game builds it, over an in-memory store and the test settings. A
// "Seed" scene writes the first-run upgrade values, as the start-up scene does, before the
// garage opens; "ModeSelection" is an empty stand-in for where choosing a car leads.
class GarageFixture : public ::testing::Test {
  protected:
    static constexpr float frameTime = 1.0f / 60.0f;

    GarageFixture()
        : settings(Settings::load(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json")),
          scenes(SceneSettings::parse(settings)), store(*kv) {
        rt.provide<KeyValueStore>(kv.get());
        rt.provide<GraphicsQuality>(&quality);
        rt.provide<Application>(&app);
        rt.provide<PlayGamesPlatform>(&games);
        rt.catalogue().add("Seed",
                           [](Scene& s) { s.create("Seed").add<UpgardePrefrenceSetter>(); });
        rt.catalogue().add("Main", [this](Scene& s) { MainScene::build(s, scenes); });
        rt.catalogue().add("ModeSelection", [](Scene&) {});
    }

    // Opens the garage on whatever the store holds now.
    void open() {
        ASSERT_TRUE(rt.startWith("Seed"));
        rt.loadScene("Main");
        frames(1);
        ASSERT_EQ(rt.activeSceneName(), "Main");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(frameTime);
    }
    void wait(float seconds) { frames(static_cast<int>(seconds / frameTime + 0.5f)); }

    MainMenuController& garage() { return *MainMenuController::instance(rt); }

    // Clicks the one active, pressable button of that name, then runs a frame.
    void press(std::string_view name) {
        const std::vector<Button*> found = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(found.size(), 1u) << "buttons named " << name;
        found.front()->click();
        frames(1);
    }
    bool pressable(std::string_view name) { return !UiQuery::pressableButtons(rt, name).empty(); }
    bool active(std::string_view name) { return rt.findByName(name) != nullptr; }
    // The id of achievement n (1 to 23) as the settings give it.
    std::string achievement(int n) {
        return scenes.playGames.ids.achievements()[static_cast<std::size_t>(n - 1)];
    }
    std::string label(std::string_view name) {
        const std::vector<Label*> found = UiQuery::activeNamed<Label>(rt, name);
        return found.size() == 1 ? found.front()->text : "<" + std::to_string(found.size()) + ">";
    }
    // Opens the showroom and shows car `index`.
    void show(int index) {
        if (!active("CarBg"))
            press("Play");
        press("Car" + std::to_string(index));
    }

    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    Settings settings;
    SceneSettings scenes;
    GraphicsQuality quality;
    Application app{true};
    FakePlayGames games;
    ProgressStore store;
    Runtime rt;
};

} // namespace rr
