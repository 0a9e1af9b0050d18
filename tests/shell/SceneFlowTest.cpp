/*
 * Drives the start-up and garage scene changes frame by frame and checks which scenes load, in
 * what order and after how long. The fixture gives each test a fresh Runtime and records the scene
 * changes it reports in one shared list. A test first fills the catalogue with small scene
 * builders, then names a start scene, then advances time itself through rt.frame, so waits are
 * measured in frames. The music test counts live objects as well, since a duplicate player would
 * not show in the scene names.
 */
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"
#include "shell/GarageMusic.h"
#include "shell/LoaderToMainMenu.h"
#include "shell/SceneLoaderDelay.h"
#include "shell/Splaash.h"
#include "shell/Splash.h"
#include "shell/SplashScriptNew.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

constexpr float frameTime = 1.0f / 60.0f;

struct SceneFlow : ::testing::Test {
    Runtime rt;
    std::vector<std::string> loads;

    SceneFlow() {
        rt.onSceneChange([this](const std::string& name) { loads.push_back(name); });
    }
    // Runs frames until the scene is active; returns the frames it took, or -1.
    int framesUntil(const std::string& scene, int limit = 1000) {
        // The scene is checked before a frame runs, so one that is already active gives 0.
        for (int i = 0; i < limit; ++i) {
            if (rt.activeSceneName() == scene)
                return i;
            rt.frame(frameTime);
        }
        return -1;
    }
};

TEST_F(SceneFlow, StartUpReachesTheGarageInFourSecondsEvenWhenPaused) {
    rt.catalogue().add("Splash", [](Scene& s) { s.create("Splash").add<Splaash>(); });
    rt.catalogue().add("StartupLoader", [](Scene& s) { s.create("L").add<SceneLoaderDelay>(); });
    rt.catalogue().add("Main", [](Scene&) {});
    rt.startWith("Splash");
    rt.clock().setTimeScale(0.0f);
    const int frames = framesUntil("Main");
    // Two 2 s real-time waits, and one frame for each background load.
    EXPECT_GE(frames, 240);
    // Each 2 s wait is 120 frames of 1/60 s, 240 for both; the six above that leave room for loads
    // and rounding.
    EXPECT_LE(frames, 246);
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "StartupLoader", "Main"}));
}

TEST_F(SceneFlow, OtherStartUpVariants) {
    rt.catalogue().add("First", [](Scene& s) { s.create("Splash").add<Splash>(); });
    rt.catalogue().add("Loader2", [](Scene& s) { s.create("L").add<LoaderToMainMenu>(); });
    rt.catalogue().add("MainMenuNew", [](Scene&) {});
    rt.catalogue().add("Direct", [](Scene& s) {
        s.create("Splash").add<SplashScriptNew>().loaderScene = "Loader2";
    });
    rt.startWith("First");
    // The plain splash waits in game time: frozen at time scale 0, then on at 1.
    rt.clock().setTimeScale(0.0f);
    EXPECT_EQ(framesUntil("Loader2", 300), -1);
    rt.clock().setTimeScale(1.0f);
    // 120 frames of splash plus about one for loading: passing through Loader2 adds no wait of its
    // own.
    EXPECT_NEAR(framesUntil("MainMenuNew", 300), 121, 2);
    EXPECT_EQ(loads, (std::vector<std::string>{"First", "Loader2", "MainMenuNew"}));

    loads.clear();
    rt.loadScene("Direct");
    // Three frames are far too few for a 2 s splash, so this variant must go on at once.
    for (int i = 0; i < 3; ++i)
        rt.frame(frameTime);
    EXPECT_EQ(loads, (std::vector<std::string>{"Direct", "Loader2", "MainMenuNew"}));
}

// Stands in for the garage controller: it keeps its music player, as the garage does.
class MusicOwner : public Script {
  public:
    Ref<SceneObject> music;
    // Dereferences music, which the scene builder assigns after add returns, so onCreate has to
    // run later than add.
    void onCreate() override { GarageMusic::keep(*music); }
};

int musicPlayers(Runtime& rt) {
    int n = 0;
    // An object marked destroyed may still be visited, so it is left out.
    rt.forEachObject([&](SceneObject& o) { n += o.name() == "music" && !o.destroyed(); });
    return n;
}

TEST_F(SceneFlow, EveryWayBackToTheGarageLeavesExactlyOneMusicPlayer) {
    rt.catalogue().add("Main", [](Scene& s) {
        SceneObject& music = s.create("music");
        s.create("MainMenuController").add<MusicOwner>().music = &music;
    });
    rt.catalogue().add("ModeSelection", [](Scene&) {});
    rt.catalogue().add("LevelsScene", [](Scene&) {});
    rt.startWith("Main");
    for (const char* away : {"ModeSelection", "LevelsScene"}) {
        rt.loadScene(away);
        rt.frame(frameTime);
        ASSERT_EQ(rt.activeSceneName(), away);
        EXPECT_EQ(musicPlayers(rt), 1) << "the music plays on through " << away;
        // Loading Main builds another "music" object while the kept one is alive; one of the two
        // has to go.
        GarageMusic::returnToGarage(rt);
        rt.frame(frameTime);
        EXPECT_EQ(rt.activeSceneName(), "Main");
        EXPECT_EQ(musicPlayers(rt), 1);
        EXPECT_NE(GarageMusic::kept(rt), nullptr);
    }
}

} // namespace
} // namespace rr
