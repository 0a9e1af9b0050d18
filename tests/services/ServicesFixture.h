#pragma once

#include "garage/MainMenuController.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/LocalPlayGames.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "services/GPGManager.h"
#include "services/PlayGamesSettings.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace rr {

inline PlayGamesSettings testPlayGamesSettings() {
    const Settings settings =
        Settings::load(std::filesystem::path(RR_SOURCE_DIR) / "tests/data/config.test.json");
    return PlayGamesSettings::parse(settings);
}

// A garage ("Main") with its controller, a sign-in button wired to it and the play services
// manager, and a second scene to leave it for; over an in-memory store and a headless local
// play-games service.
class ServicesFixture : public ::testing::Test {
  protected:
    ServicesFixture() : settings(testPlayGamesSettings()) {
        rt.provide<KeyValueStore>(kv.get());
        games.emplace(rt, settings.catalogue, PlayGamesRecords::inMemory(), false);
        rt.provide<PlayGamesPlatform>(&*games);
        rt.provide<LocalPlayGames>(&*games);
        rt.catalogue().add("Main", [this](Scene& s) { buildGarage(s); });
        rt.catalogue().add("Race", [](Scene& s) { s.create("Track"); });
    }

    void buildGarage(Scene& s) {
        // The scene's own default for the button, which the manager must override.
        Button& signin = s.create("Signin").add<Button>();
        signin.object().setActive(signinShownByScene);
        signin.onClick([this] {
            if (GPGManager* manager = GPGManager::Instance(rt))
                manager->Signin();
        });
        MainMenuController& garage = s.create("MainMenu").add<MainMenuController>();
        garage.signinBtn = &signin;
        GPGManager& manager = s.create("GPGManager").add<GPGManager>();
        settings.applyTo(manager);
    }

    void start() { ASSERT_TRUE(rt.startWith("Main")); }
    void frame() { rt.frame(1.0f / 60.0f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void load(const char* scene) {
        rt.loadScene(scene);
        frames(2);
    }

    // The sign-in button of the garage on screen.
    Button* signinButton() {
        MainMenuController* garage = MainMenuController::instance(rt);
        return garage ? garage->signinBtn.get() : nullptr;
    }
    bool signinShown() {
        Button* b = signinButton();
        return b && b->object().activeSelf();
    }

    ProgressStore store() { return ProgressStore(*kv); }

    PlayGamesSettings settings;
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    Runtime rt;
    std::optional<LocalPlayGames> games;
    bool signinShownByScene = false;
};

} // namespace rr
