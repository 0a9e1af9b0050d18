/*
 * Checks that the window's size, full-screen choice and text size survive a save and a load, and
 * that a file with wrong contents is refused with a single log line. Later tests hand the same
 * file to real windows, queue SDL events or change the display choices, run frames, and then read
 * the file or open a second window from it. The fixture's log sink fills `lines`, which a test
 * clears before it counts again. Tests that open a window are skipped where SDL video can't start.
 */
#include "platform/window/DisplaySettings.h"
#include "platform/app/Log.h"
#include "platform/ui/DisplayChoices.h"
#include "platform/window/Window.h"
#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the display file, and the log lines said meanwhile.
class DisplayFileTest : public testing::Test {
  protected:
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the path, so it is emptied both before and after each.
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("rr_display_" + std::to_string(getpid()));
        fs::remove_all(dir);
        // The folders above the file are not made here, so the first save() of a test has to
        // create them itself.
        file = dir / "ramprush" / "display.json";
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink writes into this fixture's `lines` through a captured pointer, so it has to go
        // before the fixture does.
        Log::setSink({});
        fs::remove_all(dir);
    }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test loads it.
        std::ofstream(file) << text;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> lines;
};

TEST_F(DisplayFileTest, RoundTripsAndKeepsABadFileAsideWithOneLine) {
    EXPECT_FALSE(DisplaySettings::load(file)) << "no file yet";
    EXPECT_TRUE(lines.empty()) << "a missing file is no fault";
    const DisplaySettings wanted{1024, 600, true, 125};
    ASSERT_TRUE(wanted.save(file));
    EXPECT_EQ(DisplaySettings::load(file), wanted);
    // A file from before the text size was a choice.
    write(R"({"width": 1280, "height": 720, "fullscreen": false})");
    // Only the text size may be left out: it takes its default, and 1280 x 720 windowed are the
    // other defaults, so the whole equals a default-made value.
    EXPECT_EQ(DisplaySettings::load(file), DisplaySettings{});
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "display.json") << "no temporary file left";

    // Each entry breaks one rule: not JSON, not an object, no full-screen flag, a text size that
    // isn't offered (110, where 125 passed above), a string for a number, a zero or huge side, a
    // fraction, and a number for a flag.
    const char* bad[] = {
        "not json",
        "[1280, 720]",
        R"({"width": 1280, "height": 720})",
        R"({"width": 1280, "height": 720, "fullscreen": false, "textSize": 110})",
        R"({"width": 1280, "height": 720, "fullscreen": false, "textSize": "150"})",
        R"({"width": "1280", "height": 720, "fullscreen": false})",
        R"({"width": 1280, "height": 0, "fullscreen": false})",
        R"({"width": 99999999, "height": 720, "fullscreen": false})",
        R"({"width": 1280.5, "height": 720, "fullscreen": false})",
        R"({"width": 1280, "height": 720, "fullscreen": 1})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        lines.clear();
        write(text);
        EXPECT_FALSE(DisplaySettings::load(file));
        EXPECT_EQ(lines.size(), 1u);
    }
    // The window keeps a bad file aside, once each, and says so in the one line.
    for (const char* kept : {".damaged", ".damaged-2"}) {
        // The second round finds `.damaged` already taken, so its file has to go to `.damaged-2`
        // and leave the first one be.
        lines.clear();
        write("not json");
        EXPECT_FALSE(DisplaySettings::load(file, true));
        ASSERT_EQ(lines.size(), 1u);
        // In the first round this search would also match a line ending in `.damaged-2`; the check
        // that the kept file exists settles which name was used.
        EXPECT_NE(lines[0].find(std::string("kept as ") + file.string() + kept), std::string::npos)
            << lines[0];
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(fs::exists(file.string() + kept));
    }
}

// A FIFO or a folder where the file should be is refused at once with one line: the window's
// start never waits on it.
TEST_F(DisplayFileTest, AnOddFileInItsPlaceIsRefusedAtOnce) {
    fs::create_directories(file.parent_path());
    // Opening a FIFO for reading normally blocks until a writer turns up, and none does here, so a
    // load that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_FALSE(DisplaySettings::load(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is not a regular file"), std::string::npos) << lines[0];
    // The FIFO has to go first, as a folder can't be created where another kind of file stands.
    fs::remove(file);
    fs::create_directory(file);
    lines.clear();
    EXPECT_FALSE(DisplaySettings::load(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is a directory"), std::string::npos) << lines[0];
}

TEST(DisplaySettings, ARememberedSizeIsHeldToTheDesktop) {
    // Each row gives the remembered settings, the usable desktop and the size expected. The sides
    // are limited separately: 16384 x 400 on a 15360 x 8640 desktop loses width down to
    // saneMaxSide and keeps its 400. A desktop of 0 x 0 sets no limit of its own, and on one of
    // 150 x 100 minSide wins over the desktop.
    const struct {
        DisplaySettings remembered;
        int usableWidth, usableHeight;
        int width, height;
    } cases[] = {
        {{16384, 16384, false}, 1920, 1050, 1920, 1050},
        {{1280, 720, false}, 1920, 1050, 1280, 720},
        {{1280, 720, true}, 1024, 600, 1024, 600},
        {{16384, 16384, false}, 0, 0, DisplaySettings::saneMaxSide, DisplaySettings::saneMaxSide},
        {{16384, 400, false}, 15360, 8640, DisplaySettings::saneMaxSide, 400},
        {{1280, 720, false}, 150, 100, DisplaySettings::minSide, DisplaySettings::minSide},
    };
    for (const auto& c : cases) {
        const DisplaySettings fitted = c.remembered.fittedTo(c.usableWidth, c.usableHeight);
        EXPECT_EQ(fitted.width, c.width) << c.usableWidth;
        EXPECT_EQ(fitted.height, c.height) << c.usableHeight;
        EXPECT_EQ(fitted.fullscreen, c.remembered.fullscreen);
    }
}

TEST_F(DisplayFileTest, AWindowTooLargeForTheDesktopOpensAtTheDesktopsSize) {
    if (const std::string failure = startVideoOnce(); !failure.empty())
        GTEST_SKIP() << failure;
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    ASSERT_TRUE((DisplaySettings{16384, 16384, false}).save(file));
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    Window window(file);
    ASSERT_TRUE(window.open());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.id()), &width, &height);
    // Only an upper limit is checked, since the window system may grant less than was asked for.
    EXPECT_LE(width, std::min(usable.w, DisplaySettings::saneMaxSide));
    EXPECT_LE(height, std::min(usable.h, DisplaySettings::saneMaxSide));
}

TEST_F(DisplayFileTest, TheFileSitsInTheXdgConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied, because the setenv() calls below may invalidate the text that getenv() points to.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/rr-config", 1);
    EXPECT_EQ(DisplaySettings::defaultFile(), fs::path("/tmp/rr-config/ramprush/display.json"));
    // A relative value is not a base folder (the XDG rule): the home folder's default is.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    const char* home = std::getenv("HOME");
    // With no home folder there is no path to expect, so this part is left out.
    if (home && *home) {
        EXPECT_EQ(DisplaySettings::defaultFile(),
                  fs::path(home) / ".config" / "ramprush" / "display.json");
    }
    // An unset variable and an empty one are different things, so the null pointer decides which
    // of them is put back for the tests that follow in this process.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The window remembers its size and full-screen choice, and the next start opens as it was.
TEST_F(DisplayFileTest, TheWindowOpensAsItWasLeft) {
    if (const std::string failure = startVideoOnce(); !failure.empty())
        GTEST_SKIP() << failure;
    // Takes the event by value in order to stamp it with the window's id. A failed ASSERT leaves
    // only this lambda, not the test.
    auto pushToWindow = [](Window& w, SDL_Event event) {
        event.window.windowID = w.id();
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    {
        Window window(file);
        ASSERT_TRUE(window.open());
        Runtime runtime;
        runtime.catalogue().add("Test", [](Scene&) {});
        ASSERT_TRUE(runtime.startWith("Test"));
        // The event only reports a size and the SDL window itself is not resized, so the 1000 x
        // 600 found in the file later comes from here.
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = 1000;
        resized.window.data2 = 600;
        pushToWindow(window, resized);
        ASSERT_TRUE(window.frame(runtime));
        EXPECT_FALSE(fs::exists(file)) << "written once the size settles";
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        f11.key.keysym.scancode = SDL_SCANCODE_F11;
        f11.key.windowID = window.id();
        ASSERT_EQ(SDL_PushEvent(&f11), 1);
        ASSERT_TRUE(window.frame(runtime));
        EXPECT_TRUE(window.fullscreen());
    }
    const std::optional<DisplaySettings> kept = DisplaySettings::load(file);
    ASSERT_TRUE(kept);
    // The size kept is the one from before F11, not that of the full screen, so leaving full
    // screen after a restart has a window size to return to.
    EXPECT_EQ(*kept, (DisplaySettings{1000, 600, true}));

    {
        // This window is gone before the next save, so nothing it writes can land on top of that
        // file.
        Window again(file);
        ASSERT_TRUE(again.open());
        EXPECT_TRUE(again.fullscreen());
    }
    ASSERT_TRUE((DisplaySettings{900, 500, false}).save(file));
    Window windowed(file);
    ASSERT_TRUE(windowed.open());
    EXPECT_FALSE(windowed.fullscreen());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(windowed.id()), &width, &height);
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 500);
}

// The settings page's choices reach the window and its file, and F11 reaches the page.
TEST_F(DisplayFileTest, TheWindowFollowsTheGamesDisplayChoicesAndTellsThemAboutF11) {
    if (const std::string failure = startVideoOnce(); !failure.empty())
        GTEST_SKIP() << failure;
    // Declared outside the block because the runtime is given a bare pointer to it, so it has to
    // outlive the runtime.
    DisplayChoices choices;
    {
        Window window(file);
        ASSERT_TRUE(window.open());
        Runtime runtime;
        runtime.provide<DisplayChoices>(&choices);
        runtime.catalogue().add("Test", [](Scene&) {});
        ASSERT_TRUE(runtime.startWith("Test"));
        // A window passes its settings to the choices in its first frame, as the end of this test
        // checks. The changes are made after that frame, so they stand as the player's.
        ASSERT_TRUE(window.frame(runtime));
        choices.setTextPercent(150);
        choices.setFullscreen(true);
        ASSERT_TRUE(window.frame(runtime));
        EXPECT_TRUE(window.fullscreen());
        // Now the change starts at the window, and the next frame has to carry it back to the
        // choices instead of applying their older full-screen value again. The text size stays at
        // 150 throughout.
        window.setFullscreen(false); // as F11 does
        ASSERT_TRUE(window.frame(runtime));
        EXPECT_FALSE(choices.fullscreen());
        EXPECT_EQ(choices.textPercent(), 150);
    }
    const std::optional<DisplaySettings> kept = DisplaySettings::load(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->textPercent, 150);
    EXPECT_FALSE(kept->fullscreen);

    // The next window opens with it, and tells a fresh set of choices.
    DisplayChoices fresh;
    // The first window is closed by now and `fresh` has never been set, so the 150 it ends up with
    // can only have come through the file.
    Window again(file);
    ASSERT_TRUE(again.open());
    Runtime runtime;
    runtime.provide<DisplayChoices>(&fresh);
    runtime.catalogue().add("Test", [](Scene&) {});
    ASSERT_TRUE(runtime.startWith("Test"));
    ASSERT_TRUE(again.frame(runtime));
    EXPECT_EQ(fresh.textPercent(), 150);
}

} // namespace
} // namespace rr::test
