#include "platform/window/Letterbox.h"
#include "race/LevelRewardTable.h"
#include "services/GPGManager.h"
#include "tests/firstrun/SceneLayout.h"
#include "tests/firstrun/VirtualScreen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Control = SceneLayout::Control;

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Reads the game's progress store as it stands on disk, read-only, beside the running game:
// the game commits every frame's writes, so what a frame did is there once it ended.
std::optional<int> storedInt(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1 AND type = 0", -1, &read,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(read, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(read) == SQLITE_ROW)
                value = sqlite3_column_int(read, 0);
        }
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
    return value;
}

// In a sanitizer build the game's leak check stays off, as in the other window tests: the GL
// driver leaves allocations in libraries already unloaded at exit.
std::string childSanitizerOptions() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options = inherited ? inherited : "";
    return options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

// The first run played as a new player plays it, in the real game's window on a screen of the
// test's own: the mouse clicks where the scenes put each control, the keys are held for the
// pedal, the nitro and the steering, and the progress store (read-only) and the window's
// pixels say when the game is ready for the next step.
class FirstRunInWindow : public testing::Test {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer build's game draws a race under software GL at a few frames a second,
        // too few to steer by sight; the normal build plays the whole first run.
        GTEST_SKIP() << "the first run in a window is played by the normal build";
#endif
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        dir = fs::path(testing::TempDir()) / ("rr_first_run_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        layout = std::make_unique<SceneLayout>(dir / "layout");
        screen = std::make_unique<VirtualScreen>(1280, 720);
        ASSERT_TRUE(screen->running()) << "Xvfb did not start";
        startGame();
        window = screen->waitForWindow("Ramp Rush", 30);
        ASSERT_NE(window, 0u) << "no game window appeared; the game said:\n" << gameOutput();
        const VirtualScreen::Geometry g = screen->geometry(window);
        box = Letterbox(static_cast<float>(g.width), static_cast<float>(g.height));
    }

    void TearDown() override {
        stopGame();
        screen.reset();
        if (!HasFailure())
            fs::remove_all(dir);
    }

    void startGame() {
        const std::string store = (dir / "data" / "progress.db").string();
        const std::string config = std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
        std::vector<std::string> env = {
            "DISPLAY=" + screen->name(),
            "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy",
            "XDG_CONFIG_HOME=" + (dir / "config").string(),
            "XDG_DATA_HOME=" + (dir / "data").string(),
            "XDG_CACHE_HOME=" + (dir / "cache").string(),
            "HOME=" + dir.string(),
            "ASAN_OPTIONS=" + childSanitizerOptions(),
        };
        if (const char* path = std::getenv("PATH"))
            env.push_back(std::string("PATH=") + path);
        if (const char* ubsan = std::getenv("UBSAN_OPTIONS"))
            env.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
        game = VirtualScreen::start({RR_GAME_BINARY, "--config", config, "--store", store, "--seed",
                                     "7", "--log-level", "info"},
                                    env, (dir / "game.log").string());
        ASSERT_GT(game, 0) << "the game did not start";
    }

    void stopGame() {
        if (game <= 0)
            return;
        ::kill(game, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(game, &status, WNOHANG) == 0; ++i)
            pause(0.05);
        if (::waitpid(game, &status, WNOHANG) == 0) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
        }
        game = -1;
    }

    bool gameRunning() const {
        return game > 0 && ::waitpid(game, nullptr, WNOHANG) == 0;
    }

    std::string gameOutput() const {
        std::ifstream in(dir / "game.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::optional<int> stored(const std::string& key) const {
        return storedInt(dir / "data" / "progress.db", key);
    }

    // Waits, bounded, for `done`; true once it holds.
    bool waitFor(const std::function<bool()>& done, double seconds,
                 const std::function<void()>& meanwhile = {}) {

        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (done())
                return true;
            if (!gameRunning())
                return false;
            if (meanwhile)
                meanwhile();
            else
                pause(0.05);
        }
        return done();
    }

    bool waitStored(const std::string& key, int value, double seconds,
                    const std::function<void()>& meanwhile = {}) {
        return waitFor([&] { return stored(key) == value; }, seconds, meanwhile);
    }

    // A step that did not happen: the test says which, keeps what the window showed, and stops.
    std::string blocked(const std::string& step) {
        const fs::path shot = dir / "blocked.png";
        const bool kept = screen->grab(window).save(shot.string());
        const std::optional<int> tut = stored("TutStates");
        std::ostringstream why;
        why << "the first run stopped at: " << step << " (TutStates "
            << (tut ? std::to_string(*tut) : "missing") << "); "
            << (kept ? "the window showed " + shot.string() : "no screenshot")
            << (gameRunning() ? "" : "; the game has quit") << "\ngame output:\n"
            << gameOutput();
        return why.str();
    }

    Letterbox::Point onWindow(const UiRect& r) const {
        return box.toWindow(Letterbox::Point{r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }

    void click(const Control& control) {
        const Letterbox::Point at = onWindow(control.rect);
        screen->xdotool("mousemove --window " + std::to_string(window) + " " +
                        std::to_string(std::lround(at.x)) + " " +
                        std::to_string(std::lround(at.y)) + " click 1");
    }

    void key(const std::string& name, bool down) {
        screen->xdotool(std::string(down ? "keydown " : "keyup ") + name);
    }

    // The button's face shows at its place: most of a band inside its rectangle, above the
    // caption, has its colour (or that colour under a tutorial picture's shade).
    bool showsFace(const Control& control, const VirtualScreen::Shot& shot) const {
        const UiRect w = box.toWindow(control.rect);
        const float f[3] = {control.face.r * 255.0f, control.face.g * 255.0f,
                            control.face.b * 255.0f};
        const float ff = f[0] * f[0] + f[1] * f[1] + f[2] * f[2];
        int near = 0;
        int all = 0;
        const int y = static_cast<int>(w.y + w.height * 0.15f);
        for (int x = static_cast<int>(w.x + w.width * 0.2f); x < w.x + w.width * 0.8f; x += 2) {
            const auto c = shot.at(x, y);
            const float p[3] = {float(c.r), float(c.g), float(c.b)};
            const float k = ff > 0.0f ? (p[0] * f[0] + p[1] * f[1] + p[2] * f[2]) / ff : 0.0f;
            float off = 0.0f;
            for (int i = 0; i < 3; ++i)
                off += (p[i] - k * f[i]) * (p[i] - k * f[i]);
            near += k > 0.5f && k < 1.25f && std::sqrt(off) < 24.0f;
            ++all;
        }
        return all > 0 && near * 3 > all * 2;
    }
    bool showsFace(const Control& control) {
        return showsFace(control, screen->grab(window));
    }

    // The rectangle's pixels stay the same between two looks a few frames apart: whatever was
    // coming there (a panel popping in, the showroom's camera) has arrived.
    bool steady(const Control& control) {
        const UiRect w = box.toWindow(control.rect);
        const VirtualScreen::Shot a = screen->grab(window);
        pause(0.15);
        const VirtualScreen::Shot b = screen->grab(window);
        long differ = 0;
        for (int y = static_cast<int>(w.y); y < w.y + w.height; y += 3)
            for (int x = static_cast<int>(w.x); x < w.x + w.width; x += 3) {
                const auto p = a.at(x, y);
                const auto q = b.at(x, y);
                differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
            }
        return a.width > 0 && differ == 0;
    }

    void hold(const std::string& name, bool down, bool& held) {
        if (down != held)
            key(name, down);
        held = down;
    }

    static bool roadPixel(const VirtualScreen::Shot::Rgb& c) {
        const int hi = std::max({c.r, c.g, c.b});
        const int lo = std::min({c.r, c.g, c.b});
        const int light = (c.r + c.g + c.b) / 3;
        return hi - lo < 28 && light > 20 && light < 125;
    }

    // The middle of the road between its edges, over the rows of a band of the reference frame
    // up to `rightEnd` (window x); nullopt where no road shows. Where one edge runs out of the
    // window, the other one and the road's width on that row (as seen with both edges in view)
    // place it.
    std::optional<float> roadMiddle(const VirtualScreen::Shot& shot, float top, float bottom,
                                    float rightEnd = 1280.0f) {
        float sum = 0.0f;
        int rows = 0;
        for (float y = top; y < bottom; y += 6.0f) {
            const Letterbox::Point left = box.toWindow(Letterbox::Point{0.0f, y});
            const Letterbox::Point right = box.toWindow(Letterbox::Point{rightEnd, y});
            int first = -1;
            int last = -1;
            for (int x = static_cast<int>(left.x); x < right.x; x += 2)
                if (roadPixel(shot.at(x, static_cast<int>(left.y)))) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            if (first < 0 || last - first < 40.0f * box.scale())
                continue;
            const bool cutLeft = first <= left.x + 4.0f;
            const bool cutRight = last >= right.x - 6.0f;
            float& width = roadWidth[static_cast<int>(y)];
            if (!cutLeft && !cutRight)
                width = width == 0.0f ? float(last - first) : 0.8f * width + 0.2f * (last - first);
            if (cutLeft && cutRight)
                continue;
            if ((cutLeft || cutRight) && width == 0.0f)
                continue;
            sum += cutLeft    ? last - 0.5f * width
                   : cutRight ? first + 0.5f * width
                              : 0.5f * float(first + last);
            ++rows;
        }
        if (rows == 0)
            return std::nullopt;
        return sum / static_cast<float>(rows);
    }

    // Where the car is across the window: its yellow paint (the first car's default).
    float carMiddle(const VirtualScreen::Shot& shot) {
        const UiRect area = box.toWindow(UiRect{200, 300, 880, 300});
        long sum = 0;
        long count = 0;
        for (int y = static_cast<int>(area.y); y < area.y + area.height; y += 6)
            for (int x = static_cast<int>(area.x); x < area.x + area.width; x += 3) {
                const auto c = shot.at(x, y);
                if (c.r > 170 && c.g > 140 && c.b < 90) {
                    sum += x;
                    ++count;
                }
            }
        return count > 20 ? static_cast<float>(sum) / static_cast<float>(count)
                          : box.toWindow(Letterbox::Point{640.0f, 0.0f}).x;
    }

    // Steers as a player watching the road would: the arrow keys turn the car towards the
    // middle of the road just ahead of it, and of the stretch beyond, where a bend shows first.
    void steerBy(const VirtualScreen::Shot& shot) {
        // Near the car the nitro button stands at the right: the road is looked at left of it.
        const std::optional<float> nearRoad = roadMiddle(shot, 390.0f, 470.0f, 1120.0f);
        const std::optional<float> farRoad = roadMiddle(shot, 305.0f, 345.0f);
        if (!nearRoad) {
            hold("Left", false, left);
            hold("Right", false, right);
            return;
        }
        const float car = carMiddle(shot);
        const float far = farRoad.value_or(*nearRoad);
        // Off the middle of the road here, and turned away from where the road goes: the
        // camera looks along the car's heading, so the road's far stretch against the middle
        // of the window is the car's heading against the road's.
        const float ahead = box.toWindow(Letterbox::Point{640.0f, 0.0f}).x;
        const float error = (0.8f * (*nearRoad - car) + 0.3f * (far - ahead)) / box.scale();
        keepASteadySpeed(shot);
        // An arrow goes down once the car is off the road's line by a few pixels and comes up
        // again once it is back near it, so the keys change only when the car's way does.
        hold("Left", error < (left ? -4.0f : -14.0f), left);
        hold("Right", error > (right ? 4.0f : 14.0f), right);
    }

    // How far along the track the car is: the filled part of the race's progress bar along
    // the top, in reference pixels of its 400.
    float progress(const VirtualScreen::Shot& shot) const {
        const Letterbox::Point at = box.toWindow(Letterbox::Point{440.0f, 165.0f});
        const Letterbox::Point end = box.toWindow(Letterbox::Point{840.0f, 165.0f});
        int filled = 0;
        for (int x = static_cast<int>(at.x); x < end.x; ++x) {
            const auto c = shot.at(x, static_cast<int>(at.y));
            filled += c.g > 120 && c.g > c.r + 40;
        }
        return static_cast<float>(filled) / box.scale();
    }

    // A speed the car can take the bends at, as a player eases the pedal: the progress bar's
    // growth over the last half second says how fast the car goes.
    void keepASteadySpeed(const VirtualScreen::Shot& shot) {
        const auto now = Clock::now();
        travel.emplace_back(now, progress(shot));
        while (travel.size() > 2 && now - travel.front().first > std::chrono::milliseconds(600))
            travel.pop_front();
        const double seconds = std::chrono::duration<double>(now - travel.front().first).count();
        const double speed =
            seconds > 0.2 ? (travel.back().second - travel.front().second) / seconds : 0.0;
        // About 35 km/h: the progress bar's 400 pixels stand for the track's 470 m.
        hold("Up", speed < 8.0, up);
        hold("Down", speed > 12.0, brake);
    }

    void letGoOfTheKeys() {
        hold("Left", false, left);
        hold("Right", false, right);
        hold("Up", false, up);
        hold("Down", false, brake);
        hold("space", false, nitro);
    }

    fs::path dir;
    std::unique_ptr<SceneLayout> layout;
    std::unique_ptr<VirtualScreen> screen;
    pid_t game = -1;
    unsigned long window = 0;
    Letterbox box;
    bool left = false;
    bool right = false;
    bool up = false;
    bool nitro = false;
    bool brake = false;
    std::map<int, float> roadWidth;                         // window pixels, by reference row
    std::deque<std::pair<Clock::time_point, float>> travel; // progress bar over time

    // Plays the first run from the first screen: through the nitro's step (8), or on to its
    // end: the race finished, the claim, the garage's upgrade steps and the sign-in.
    void playTheFirstRun(bool toTheEnd) {
        const Control welcomeOk = layout->control("Main", "TutState0/StateOK");
        const Control play = layout->control("Main", "Play");
        const Control select = layout->control("Main", "nextbtn");
        const Control stunt = layout->control("ModeSelection", "LevelSelction");
        const Control level1 = layout->control("LevelSelction", "Level1");
        const Control claim = layout->control("LevelsScene", "Claim");
        const Control next = layout->control("LevelsScene", "Next");
        const Control restart = layout->control("LevelsScene", "FailPanel/Restart");
        const Control upgrade = layout->control("Main", "Upgrade");
        const Control speed = layout->control("Main", "speed");
        const Control speedOk = layout->control("Main", "TutState5/StateOK");
        const Control steering = layout->control("Main", "steering");
        const Control steeringOk = layout->control("Main", "TutState7/StateOK");
        const Control done = layout->control("Main", "UpgradeExit");
        const Control signin = layout->signinPrompt("PlayGamesSignin");
        ASSERT_FALSE(HasFailure()) << "the layout has no such controls";

        ASSERT_TRUE(waitStored("TutStates", 0, 40)) << blocked("the garage's welcome picture");
        ASSERT_TRUE(waitFor([&] { return steady(welcomeOk); }, 10)) << blocked("the welcome's OK");
        click(welcomeOk);
        ASSERT_TRUE(waitStored("TutStates", 2, 10)) << blocked("OK on the welcome (step 0 to 2)");
        ASSERT_TRUE(waitFor([&] { return steady(play); }, 10)) << blocked("Play shown");
        click(play);
        ASSERT_TRUE(waitStored("TutStates", 4, 10)) << blocked("Play (step 2 to 4)");
        ASSERT_TRUE(waitFor([&] { return steady(select); }, 10)) << blocked("Select shown");
        click(select);
        ASSERT_TRUE(waitStored("TutStates", 5, 20))
            << blocked("Select, then the mode screen (step 5)");
        ASSERT_TRUE(waitFor([&] { return steady(stunt); }, 10)) << blocked("the modes shown");
        click(stunt);
        ASSERT_TRUE(waitStored("TutStates", 6, 20))
            << blocked("the stunt career on the mode screen (step 5 to 6)");
        ASSERT_TRUE(waitFor([&] { return steady(level1); }, 10)) << blocked("the levels shown");
        click(level1);

        // The race: after the intro the pedal's picture waits for the pedal, and Up is the pedal.
        // A key held since before the controls came on may not count, so it goes down afresh.
        ASSERT_TRUE(waitStored("TutStates", 7, 40, [&] {
            hold("Up", false, up);
            pause(0.1);
            hold("Up", true, up);
            pause(0.4);
        })) << blocked("Up held for the pedal (step 6 to 7)");
        // Then the nitro's picture, once the car took the pickup: Space is the nitro. All the way
        // the arrows keep the car on the road, until the results panel shows its Claim button.
        auto nitroTap = Clock::now();
        bool nitroStep = false;
        bool fell = false;
        bool atTheFinish = false;
        const bool finished = waitFor(
            [&] { return atTheFinish || fell || (nitroStep && !toTheEnd); }, 100,
            [&] {
                const VirtualScreen::Shot shot = screen->grab(window);
                fell = showsFace(restart, shot);
                atTheFinish = showsFace(claim, shot);
                steerBy(shot);
                // A short press: the nitro's push is for the jumps, not for
                // the bend that follows its pickup.
                if (nitro) {
                    hold("space", false, nitro);
                } else if (!nitroStep && Clock::now() - nitroTap > std::chrono::milliseconds(300)) {
                    nitroStep = stored("TutStates") == 8;
                    hold("space", !nitroStep, nitro);
                    nitroTap = Clock::now();
                }
                pause(0.01);
            });
        letGoOfTheKeys();
        if (!toTheEnd) {
            ASSERT_TRUE(nitroStep) << blocked("Space held for the nitro (step 7 to 8)");
            return;
        }
        ASSERT_EQ(stored("TutStates"), 8) << blocked("Space held for the nitro (step 7 to 8)");
        ASSERT_TRUE(finished && !fell)
            << blocked(fell ? "level 1 driven to the finish: the car fell"
                            : "level 1 driven to the finish with the keys");
        ASSERT_TRUE(waitFor([&] { return steady(claim); }, 10)) << blocked("the results shown");
        click(claim);
        ASSERT_TRUE(waitStored("TutStates", 9, 10)) << blocked("Claim (step 8 to 9)");
        ASSERT_TRUE(waitFor([&] { return showsFace(next) && steady(next); }, 15))
            << blocked("Next shown after the claim");
        click(next);
        ASSERT_TRUE(waitStored("TutStates", 10, 10)) << blocked("Next (step 9 to 10)");

        // Back in the garage: the upgrade steps.
        ASSERT_TRUE(waitFor([&] { return showsFace(play) && steady(play); }, 30))
            << blocked("the garage again after the race");
        click(play);
        ASSERT_TRUE(waitFor([&] { return showsFace(upgrade) && steady(upgrade); }, 10))
            << blocked("Upgrade shown in the showroom");
        click(upgrade);
        ASSERT_TRUE(waitStored("TutStates", 11, 10)) << blocked("Upgrade (step 10 to 11)");
        ASSERT_TRUE(waitFor([&] { return steady(speed); }, 10))
            << blocked("the upgrade panel shown");
        click(speed);
        ASSERT_TRUE(waitStored("TutStates", 12, 10))
            << blocked("the top speed upgrade (step 11 to 12)");
        ASSERT_TRUE(waitFor([&] { return steady(speedOk); }, 10)) << blocked("the top speed's OK");
        click(speedOk);
        ASSERT_TRUE(waitStored("TutStates", 13, 10)) << blocked("OK (step 12 to 13)");
        ASSERT_TRUE(waitFor([&] { return steady(steering); }, 10)) << blocked("the steering shown");
        click(steering);
        ASSERT_TRUE(waitStored("TutStates", 14, 10))
            << blocked("the steering upgrade (step 13 to 14)");
        ASSERT_TRUE(waitFor([&] { return steady(steeringOk); }, 10))
            << blocked("the steering's OK");
        click(steeringOk);
        ASSERT_TRUE(waitStored("TutStates", 15, 10)) << blocked("OK (step 14 to 15)");
        ASSERT_TRUE(waitFor([&] { return steady(done); }, 10)) << blocked("Done shown");
        click(done);
        ASSERT_TRUE(waitStored("TutStates", 17, 10)) << blocked("Done (step 15 to 17)");

        // The tutorial's end asks the player to sign in to the play services.
        ASSERT_TRUE(waitFor([&] { return showsFace(signin) && steady(signin); }, 10))
            << blocked("the sign-in prompt");
        click(signin);
        ASSERT_TRUE(waitStored("Signin", 0, 10)) << blocked("Sign in on the prompt");

        EXPECT_EQ(stored("TutStates"), 17);
        EXPECT_EQ(stored("Unlock"), 1) << "level 2 open";
        // The drive keeps a steady, careful speed, so the time's grade is whatever it came to:
        // the stars it earned say what the level paid and scored.
        // A key never written reads as 0 in the game, as no stars leave it.
        const int stars = stored("TotalStars").value_or(0);
        ASSERT_TRUE(stars >= 0 && stars <= 3) << stars << " stars after level 1";
        RecordProperty("stars", stars);
        EXPECT_EQ(stored("Score").value_or(0), LevelRewardTable::score(0, stars))
            << stars << " stars";
        // The level's coins for that grade and the sign-in bonus, less the first step of the
        // top speed and of the steering (900 together).
        EXPECT_EQ(stored("earn"), LevelRewardTable::coins(0, stars) + GPGManager::signinBonus - 900)
            << stars << " stars";
    }
};

TEST_F(FirstRunInWindow, TheMenusThePedalAndTheNitroTakeMouseAndKeys) {
    playTheFirstRun(false);
}

TEST_F(FirstRunInWindow, ANewPlayerFinishesTheFirstRunWithMouseAndKeyboard) {
    playTheFirstRun(true);
}

} // namespace
} // namespace rr::test
