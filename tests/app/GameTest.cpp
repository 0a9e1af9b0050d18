/*
 * Starts the whole game headless on the test settings and checks what a start leaves behind: the
 * first scene, a store that commits each frame, control bindings carried from run to run, and an
 * exit code with a message when the start is refused. The fixture gives each test a directory of
 * its own, and the store path points into it, so two games built in one test meet the same store.
 * A start gives nullopt when the game is up and an exit code otherwise, so it is checked before
 * the runtime is touched.
 */
#include "app/Game.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/PlayerInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr {
namespace {

namespace fs = std::filesystem;

struct GameStart : ::testing::Test {
    // The process id and the test's name keep tests that run side by side out of each other's
    // store.
    fs::path dir = fs::temp_directory_path() /
                   ("rr-game-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out;
    std::ostringstream err;

    GameStart() { fs::create_directories(dir); }
    ~GameStart() override { fs::remove_all(dir); }

    // The controls path stays unset here; a test that wants bindings kept on disk sets it on the
    // returned options.
    Options options(const std::string& config) const {
        Options o;
        o.headless = true;
        o.configPath = config;
        o.storePath = (dir / "progress.db").string();
        return o;
    }
    static std::string testConfig() {
        return std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
    }
    // Swaps the first match of `from` only, and fails the test if the text is not in the settings,
    // since an unchanged file would check nothing. Each call overwrites the same config.json.
    std::string writeConfig(const std::string& from, const std::string& to) const {
        std::ifstream in(testConfig());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            s.replace(at, from.size(), to);
        const fs::path file = dir / "config.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a game reads the path.
        std::ofstream(file) << s;
        return file.string();
    }
};

TEST_F(GameStart, BuildsTheSplashAndKeepsTheStoreFromTheFirstFrame) {
    Game game(options(testConfig()));
    ASSERT_EQ(game.start(out, err), std::nullopt) << err.str();
    EXPECT_EQ(game.runtime().activeSceneName(), "Splash");
    game.store().setInt("earn", 7);
    game.runtime().frame(1.0f / 60.0f);
    // The frame's write is committed when the frame ends, without any save call.
    EXPECT_EQ(game.store().pendingWrites(), 0u);
    // The whole output is compared, so an extra line printed by the start or the first frame fails
    // too.
    EXPECT_EQ(out.str(), "scene: Splash\nad request: sequence 0\n");
}

// The bindings of a run given a controls file are there in the next; without one a headless
// run keeps them to itself.
TEST_F(GameStart, RemappedControlsSurviveARestartWhenTheRunHasAFile) {
    // The test does not create the config directory, so the binding can only survive if the game
    // makes it.
    const fs::path file = dir / "config" / "controls.json";
    auto rebindNitro = [](Game& game, const char* key) {
        Runtime& rt = game.runtime();
        // Listening on slot 0 makes the next key down the new binding.
        rt.service<ControlBindings>()->listen(ControlAction::Nitro, 0);
        rt.service<PlayerInput>()->keyDown(rt, key);
    };
    {
        // The block ends the first game before the next one starts; two live games on one store
        // would be refused.
        Options o = options(testConfig());
        o.controlsPath = file.string();
        Game game(o);
        ASSERT_EQ(game.start(out, err), std::nullopt) << err.str();
        rebindNitro(game, "N");
    }
    {
        Options o = options(testConfig());
        o.controlsPath = file.string();
        Game again(o);
        ASSERT_EQ(again.start(out, err), std::nullopt) << err.str();
        const ControlBindings& kept = *again.runtime().service<ControlBindings>();
        EXPECT_TRUE(kept.keyDoes("N", ControlAction::Nitro));
        EXPECT_EQ(kept.of(ControlAction::Nitro).keys.size(), 1u);
    }

    // The file's text is taken before the run without a controls file, to show afterwards that its
    // rebinding wrote nothing there.
    const std::string before = [&] {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    Game forTheRun(options(testConfig()));
    ASSERT_EQ(forTheRun.start(out, err), std::nullopt) << err.str();
    EXPECT_EQ(forTheRun.runtime().service<ControlBindings>()->file(), fs::path());
    rebindNitro(forTheRun, "M");
    EXPECT_TRUE(forTheRun.runtime().service<ControlBindings>()->keyDoes("M", ControlAction::Nitro));
    std::ifstream in(file);
    std::stringstream after;
    after << in.rdbuf();
    EXPECT_EQ(after.str(), before);
}

TEST_F(GameStart, ASecondCopyOnTheSameStoreStopsWithExitCode2) {
    Game first(options(testConfig()));
    // The first game stays in scope, so it still holds the store when the second one starts.
    ASSERT_EQ(first.start(out, err), std::nullopt);
    Game second(options(testConfig()));
    EXPECT_EQ(second.start(out, err), 2);
    EXPECT_NE(err.str().find("already running"), std::string::npos) << err.str();
}

TEST_F(GameStart, ABadSettingsFileStopsWithOneLineNamingTheField) {
    const struct {
        const char* from;
        const char* to;
        // The path of the bad value as the message must give it. The third case renames a key, so
        // there the message names the field that is now absent.
        const char* field;
    } cases[] = {
        {"\"CHARTBOOST\"", "\"CHARTBOOSTER\"", "ads.sequences[0].networks[1]"},
        {"\"admobBanner\": true", "\"admobBanner\": 1", "ads.admobBanner"},
        {"\"loaderScene\"", "\"loader\"", "startup.loaderScene"},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case, so the newline count below covers one start only.
        std::ostringstream lines;
        Game game(options(writeConfig(c.from, c.to)));
        EXPECT_EQ(game.start(out, lines), 2) << c.from;
        const std::string line = lines.str();
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << "no id is printed";
    }
    std::ostringstream lines;
    Game missing(options((dir / "none.json").string()));
    EXPECT_EQ(missing.start(out, lines), 2);
    EXPECT_NE(lines.str().find("none.json"), std::string::npos);
}

} // namespace
} // namespace rr
