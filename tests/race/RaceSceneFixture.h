#pragma once

#include "ads/RewardManager.h"
#include "content/TrackLibrary.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesPlatform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQuery.h"
#include "race/GamePlayController.h"
#include "scenes/RaceScenes.h"
#include "scenes/SceneSettings.h"
#include "services/GPGManager.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rr::test {

// The play services as the race reports to them: every report, in order ("score 150",
// "achievement 2").
class RecordingPlayGames : public PlayGamesPlatform {
  public:
    std::vector<std::string> reports;

    void activate() override {}
    void authenticate(Answer answer) override { answer(false); }
    bool authenticated() const override { return false; }
    void setGravity(PopupGravity) override {}
    void reportScore(std::int64_t score, const std::string&, Answer answer) override {
        reports.push_back("score " + std::to_string(score));
        answer(true);
    }
    void reportProgress(const std::string& id, double, Answer answer) override {
        reports.push_back("achievement " + id);
        answer(true);
    }
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}

    bool reported(const std::string& line) const {
        return std::find(reports.begin(), reports.end(), line) != reports.end();
    }
    long indexOf(const std::string& line) const {
        auto it = std::find(reports.begin(), reports.end(), line);
        return it == reports.end() ? -1 : it - reports.begin();
    }
};

// Lives longer than the runtime, so every script still finds the store and the services while
// it is torn down.
struct RaceServices {
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    RecordingPlayGames games;
};

// The real race scenes ("LevelsScene", "ImpossibleReradu") over the shipped tracks, an
// in-memory store and recorded play services; the level lists and the garage are empty scenes
// to leave for.
class RaceSceneFixture : public ::testing::Test, protected RaceServices {
  protected:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    RaceSceneFixture() : settings(SceneSettings::parse(testSettings())) {
        rt.provide<KeyValueStore>(kv.get());
        rt.provide<PlayGamesPlatform>(&games);
        rt.provide<TrackLibrary>(&library());
        rt.catalogue().add("Boot", [](Scene& s) {
            // The reward dispatcher and the play services manager survive from the splash and
            // the garage in the game.
            s.create("RewardManager").add<RewardManager>();
            GPGManager& services = s.create("GPGManager").add<GPGManager>();
            services.LeaderboardID = "board";
            for (int i = 0; i < GPGManager::achievementCount; ++i)
                services.AchievementIDs[static_cast<std::size_t>(i)] = std::to_string(i + 1);
        });
        for (const CareerMode& mode : CareerMode::modes)
            rt.catalogue().add(std::string(mode.raceScene.name),
                               [this, &mode](Scene& s) { RaceScenes::race(s, settings, mode); });
        for (const char* other : {"Main", "LevelSelction", "LevelSelctionImpossibe"})
            rt.catalogue().add(other, [](Scene& s) { s.create("Empty"); });
    }

    static Settings testSettings() {
        return Settings::load(std::filesystem::path(RR_SOURCE_DIR) / "tests/data/config.test.json");
    }
    static TrackLibrary& library() {
        static TrackLibrary tracks =
            TrackLibrary::load(std::filesystem::path(RR_SOURCE_DIR) / "data" / "tracks");
        return tracks;
    }

    ProgressStore store() { return ProgressStore(*kv); }

    // Starts the game on the boot scene (once), then opens a race scene.
    void startRace(const char* scene = "LevelsScene") {
        if (!started) {
            ASSERT_TRUE(rt.startWith("Boot"));
            frames(1);
            started = true;
        }
        rt.loadScene(scene);
        frames(2);
        ASSERT_NE(GamePlayController::instance(rt), nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(frameSeconds);
    }
    void runFor(float seconds) { frames(static_cast<int>(std::lround(seconds / frameSeconds))); }

    GamePlayController& race() { return *GamePlayController::instance(rt); }

    // Clicks the one pressable button of that name; false when there is none (or two).
    bool press(const std::string& name) {
        std::vector<Button*> found = UiQuery::pressableButtons(rt, name);
        if (found.size() != 1)
            return false;
        found.front()->click();
        frames(1);
        return true;
    }

    bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

    // Crosses the finish line after `raceSeconds` of racing and waits for the claim panel.
    void finishAfter(float raceSeconds) {
        race().timer = raceSeconds;
        race().isWin = true;
        race().Complete();
        runFor(2.1f);
    }
    // Finishes and claims: the results are paid a second later.
    void finishAndClaim(float raceSeconds) {
        finishAfter(raceSeconds);
        ASSERT_TRUE(press("Claim"));
        runFor(1.1f);
    }

    SceneSettings settings;
    Runtime rt;
    bool started = false;
};

} // namespace rr::test
