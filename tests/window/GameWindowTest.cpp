#include "tests/window/WindowFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace rr::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// In a sanitizer build the game's leak check stays off: at exit the GL driver (and, on X, the
// D-Bus library SDL keeps the screen awake through) leave allocations inside libraries that
// are already unloaded, which no suppression can name. The game's own memory is checked by
// the window tests in this program, which keep the driver loaded, and by the headless runs.
std::string childSanitizerOptions() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options = inherited ? inherited : "";
    return options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The real game, started as a player would, in a folder of its own: its own store, its own
// XDG folders (so nothing of the user's is read or written), the test settings and a script.
class GameWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // ctest runs these side by side in separate processes, whose fixtures can sit at the
        // same address: the process id keeps their folders apart.
        dir = fs::path(testing::TempDir()) /
              ("rr_game_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int status = -1;
        std::string output;
    };

    // Runs `script` in the game; `launcher` goes in front of the game's command line.
    Run play(const std::string& script, const std::map<std::string, std::string>& env,
             const std::string& launcher = "") {
        const fs::path scriptFile = dir / "run.rrs";
        std::ofstream(scriptFile) << script;
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY";
        std::map<std::string, std::string> all = {
            {"XDG_CONFIG_HOME", (dir / "config").string()},
            {"XDG_DATA_HOME", (dir / "data").string()},
            {"HOME", dir.string()},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", childSanitizerOptions()},
        };
        for (const auto& [key, value] : env)
            all[key] = value;
        for (const auto& [key, value] : all)
            command += " " + key + "=" + quoted(value);
        command += " " + launcher + " " + quoted(RR_GAME_BINARY) + " --config " +
                   quoted(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json") +
                   " --store " + quoted((dir / "data" / "progress.db").string()) +
                   " --seed 7 --script " + quoted(scriptFile.string()) + " > " +
                   quoted((dir / "output.txt").string()) + " 2>&1";
        Run run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(dir / "output.txt");
        std::ostringstream text;
        text << in.rdbuf();
        run.output = text.str();
        return run;
    }

    fs::path dir;
};

// Not blank: many colours, and a fair share of pixels away from the background's.
void expectSomethingShown(const Picture& shot, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    std::map<int, int> counts;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = shot.at(x, y);
            ++counts[c.r << 16 | c.g << 8 | c.b];
        }
    const auto background = std::max_element(counts.begin(), counts.end(),
                                             [](auto& a, auto& b) { return a.second < b.second; });
    const Rgb bg{background->first >> 16, (background->first >> 8) & 255, background->first & 255};
    int away = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            away += std::abs(shot.at(x, y).brightness() - bg.brightness()) > 40;
    EXPECT_GE(counts.size(), 8u) << "distinct colours";
    EXPECT_GT(away, shot.width * shot.height / 500) << "pixels that stand out";
}

TEST_F(GameWindowTest, TheSplashAndTheGarageShowUpInTheWindow) {
    const std::string splash = (dir / "splash.png").string();
    const std::string garage = (dir / "main.png").string();
    const Run run = play("expect-scene Splash\nframes 3\nscreenshot " + splash +
                             "\nwait-scene Main 10\nframes 3\nscreenshot " + garage + "\n",
                         {{"SDL_VIDEODRIVER", "offscreen"}});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
    expectSomethingShown(loadPng(splash), "splash");
    expectSomethingShown(loadPng(garage), "garage");
}

// The largest text the settings offer, chosen there as a player does, on the garage's pages,
// the level list and a race: every label and caption stays inside its widget, at the window's
// first size and at the smallest it can be made. The window remembers the choice.
TEST_F(GameWindowTest, AtTheLargestTextSizeNoTextLeavesItsWidget) {
    const std::string pages = R"(set-int TutStates 17
set-int ADD 0
wait-scene Main 10
press Setting
press TextSize150
frames 2
expect-text-inside
screenshot SHOTS-settings.png
press Controls
press BindNitroKey1
frames 2
expect-text-inside
screenshot SHOTS-controls.png
press ControlsCancel
press ControlsExit
press SettingExit
frames 2
expect-text-inside
press FreeCoins
frames 2
expect-text-inside
press Back
press Exit
frames 2
expect-text-inside
press No
press Play
press Upgrade
frames 20
expect-text-inside
screenshot SHOTS-upgrade.png
press UpgradeExit
press nextbtn
wait-scene ModeSelection 10
frames 2
expect-text-inside
press LevelSelction
wait-scene LevelSelction 10
frames 30
expect-text-inside
press Level1
wait-scene LevelsScene 10
wait 3.2
expect-text-inside
press Paus
frames 20
expect-text-inside
screenshot SHOTS-pause.png
)";
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
        return text;
    };
    const fs::path display = dir / "config" / "ramprush" / "display.json";
    for (const char* size : {"1280x720", "320x180"}) {
        SCOPED_TRACE(size);
        fs::remove_all(dir / "data");
        if (std::string(size) == "320x180") {
            fs::create_directories(display.parent_path());
            std::ofstream(display)
                << R"({"width": 320, "height": 180, "fullscreen": false, "textSize": 100})";
        }
        const std::string shots = (dir / size).string();
        const Run run = play(replaced(pages, "SHOTS", shots), {{"SDL_VIDEODRIVER", "offscreen"}});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
        const Picture shot = loadPng(shots + "-controls.png");
        EXPECT_EQ(shot.width, std::stoi(size));
        std::ifstream in(display);
        std::stringstream remembered;
        remembered << in.rdbuf();
        EXPECT_NE(remembered.str().find(R"("textSize": 150)"), std::string::npos)
            << remembered.str();
    }
}

// A real X client clicks a real window: the ad test scene's "Fun02" button (at 330, 350, 270 x
// 60 in the reference frame, which a 1280x720 window shows one to one) shows its panel, which
// the game's own script waits for.
TEST_F(GameWindowTest, AClickFromAnotherXClientPressesAButton) {
    if (!onPath("xvfb-run") || !onPath("xdotool"))
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    const std::string clicker = std::string(RR_SOURCE_DIR) + "/tests/window/click-in-window.sh";
    const Run run =
        play("load-scene AdTestScene\nexpect-inactive panel02\n"
             "wait-active panel02 600\nexpect-scene AdTestScene\n",
             {}, "xvfb-run -a -s '-screen 0 1280x800x24' bash " + quoted(clicker) + " 465 380");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
}

} // namespace
} // namespace rr::test
