/*
 * Drives a real window from pushed events to drawn pixels and checks the widgets as a player would
 * meet them. One test saves a screenshot and probes its colours; the others press, drag, type or
 * hit Escape and compare callback counts and widget values. Scenes are built in the callback given
 * to start(), input takes effect at the next frame, and results are read after it. The last test
 * opens a window in a separate process, where the GL version can be forced down.
 */
#include "platform/window/Window.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "tests/window/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using rr::test::loadPng;
using rr::test::Picture;
using rr::test::Rgb;
using rr::test::startVideoOnce;
using WindowTest = rr::test::WindowTest;

// Counts what the player's finger did to one button.
struct Presses {
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    // The callbacks keep a pointer to this object, so it has to stay in place for as long as the
    // button can call them.
    void watch(rr::Button& button) {
        button.onPointerDown([this] { ++downs; });
        button.onPointerUp([this] { ++ups; });
        button.onClick([this] { ++clicks; });
    }
};

// The name doubles as the caption, so the button also has text to draw in the screenshot test.
rr::Button& addButton(rr::Scene& scene, const std::string& name, rr::UiRect rect) {
    auto& button = scene.create(name).add<rr::Button>();
    button.rect = rect;
    button.caption = name;
    return button;
}

TEST_F(WindowTest, DrawsTheSceneWidgetsIntoTheScreenshot) {
    start([](rr::Scene& s) {
        auto& title = s.create("Title").add<rr::Label>();
        title.rect = {0, 20, 1280, 100};
        title.text = "Ramp Rush";
        title.fontSize = 64;
        // Both labels share one rectangle from 40 to 1240 and differ only in alignment, so where
        // their letters land shows whether the alignment works.
        for (auto [name, align] : {std::pair{"Coins", rr::Label::Align::Left},
                                   std::pair{"Stars", rr::Label::Align::Right}}) {
            auto& label = s.create(name).add<rr::Label>();
            label.rect = {40, 150, 1200, 50};
            label.text = name;
            label.align = align;
        }
        auto& bar = s.create("Fuel").add<rr::Image>();
        bar.rect = {100, 300, 400, 40};
        bar.color = {0.9f, 0.1f, 0.1f, 1.0f};
        // Half of 400 units: the fill covers x 100 to 300 and the bare track 300 to 500. The
        // probes at 200 and 450 sit inside each part.
        bar.fillAmount = 0.5f;
        addButton(s, "Play", {100, 400, 200, 80});
    });
    frames(2);
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("rr_window_shot_" + std::to_string(::getpid()) + ".png"));
    ASSERT_TRUE(window.saveScreenshot(path));
    const Picture shot = loadPng(path);
    std::filesystem::remove(path);
    // Everything below uses widget coordinates directly as pixels, which holds only at this size.
    // A screenshot that failed to load has size 0 by 0 and stops here.
    ASSERT_EQ(shot.width, rr::Window::defaultWidth);
    ASSERT_EQ(shot.height, rr::Window::defaultHeight);

    std::set<int> colours;
    for (int y = 0; y < shot.height; y += 2)
        for (int x = 0; x < shot.width; x += 2) {
            const Rgb c = shot.at(x, y);
            // Packs the three 8-bit channels into one number so that equal colours meet in the
            // set: (1, 2, 3) becomes 66051.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GE(colours.size(), 10u) << "text edges, bar, button and backdrop";

    // The bar is filled from the left: bright red, then its darker track.
    const Rgb filled = shot.at(200, 320);
    const Rgb track = shot.at(450, 320);
    // A red of 0.9 is about 230 of 255 and a green of 0.1 about 26, so these bounds leave room for
    // rounding.
    EXPECT_GT(filled.r, 180);
    EXPECT_LT(filled.g, 80);
    EXPECT_LT(track.r, filled.r / 2);
    // The track has to keep the bar's red tint, not just be dark like a backdrop showing through.
    EXPECT_GT(track.r, track.g);
    // The button shows its blue face beside its caption.
    const Rgb face = shot.at(110, 440);
    EXPECT_GT(face.b, face.r + 80);

    // Text: the title's letters and the right-aligned label's (not where the left one is).
    auto brightIn = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += shot.at(x, y).r > 200 && shot.at(x, y).g > 200;
        return count;
    };
    // The middle 400 units of a title 1280 wide, where centred text falls.
    EXPECT_GT(brightIn(440, 20, 840, 120), 200);
    EXPECT_GT(brightIn(1040, 150, 1240, 200), 20);
    EXPECT_GT(brightIn(40, 150, 240, 200), 20);
    // The labels' row is centred on x 640, so letters here would mean an alignment was ignored.
    EXPECT_EQ(brightIn(500, 150, 780, 200), 0) << "nothing centred on the label row";
}

TEST_F(WindowTest, PressAndReleaseOverAButtonClickItAtTheNextFrame) {
    Presses play;
    rr::Button* button = nullptr;
    start([&](rr::Scene& s) { button = &addButton(s, "Play", {100, 100, 200, 80}); });
    play.watch(*button);
    frames(1);

    press(centreOf(*button));
    // The press is only queued so far. Reacting at once would run callbacks outside a frame.
    EXPECT_EQ(play.downs, 0) << "input waits for the frame";
    frames(1);
    EXPECT_EQ(play.downs, 1);
    EXPECT_TRUE(button->held());

    release(centreOf(*button));
    EXPECT_EQ(play.clicks, 0);
    frames(1);
    // Letting go over the button reports both the release and the click, in the same frame.
    EXPECT_EQ(play.ups, 1);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_FALSE(button->held());
}

struct FingerCase {
    // One arrangement around a button at 100, 100 of 200 by 80, pressed at its centre. The counts
    // are those of the button that `arrange` returns, which need not be Play.
    const char* name;
    // Sets the scene up and returns the button the test watches.
    std::function<rr::Button&(rr::Runtime&, rr::Button& play)> arrange;
    bool releaseOffTheButton;
    // Also the number of releases expected, since each press has to be matched by one.
    int downs;
    int clicks;
};

TEST_F(WindowTest, WhoTakesTheFinger) {
    // Only its address is used, as the key that identifies who suspended the runtime. Being
    // static, it can be named in the lambdas without a capture.
    static const int adHolder = 0;
    const FingerCase cases[] = {
        {"release off the button only lets go",
         [](rr::Runtime&, rr::Button& b) -> rr::Button& { return b; }, true, 1, 0},
        {"a panel in front stops the press",
         [](rr::Runtime& rt, rr::Button& b) -> rr::Button& {
             // Made after Play and as large as the whole reference frame, so it lies in front of
             // the button and takes the finger.
             auto& panel = rt.activeScene().create("Popup").add<rr::Image>();
             panel.rect = {0, 0, 1280, 720};
             return b;
         },
         false, 0, 0},
        {"a label in front lets it through",
         [](rr::Runtime& rt, rr::Button& b) -> rr::Button& {
             // Covers the same area as the panel above, so the different outcome comes from the
             // kind of widget alone.
             auto& label = rt.activeScene().create("Hint").add<rr::Label>();
             label.rect = {0, 0, 1280, 720};
             label.text = "Tap to play";
             return b;
         },
         false, 1, 1},
        {"the button's own picture is the button",
         [](rr::Runtime&, rr::Button& b) -> rr::Button& {
             // A picture like the Popup, but a child of the button's own object: a press on it
             // belongs to the button instead of being blocked.
             auto& icon = b.object().addChild("Icon").add<rr::Image>();
             icon.rect = {0, 0, 200, 80};
             return b;
         },
         false, 1, 1},
        {"a button that cannot be pressed ignores it",
         [](rr::Runtime&, rr::Button& b) -> rr::Button& {
             b.interactable = false;
             return b;
         },
         false, 0, 0},
        {"while an ad is open the scene's buttons do not react",
         [](rr::Runtime& rt, rr::Button& b) -> rr::Button& {
             // Never resumed: the next case starts a fresh runtime, and the suspension goes with
             // the old one.
             rt.suspend(&adHolder);
             return b;
         },
         false, 0, 0},
        {"while an ad is open its own button does",
         [](rr::Runtime& rt, rr::Button& b) -> rr::Button& {
             rt.suspend(&adHolder);
             auto& close = rt.overlayLayer().create("Close").add<rr::Button>();
             // Takes Play's place exactly, so the press aimed at Play's centre lands on it. It
             // lives in the overlay layer, which still reacts while the scene is suspended.
             close.rect = b.rect;
             return close;
         },
         false, 1, 1},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.name);
        rr::Button* play = nullptr;
        // Replaces the runtime of the previous case, so that case's widgets and references are
        // gone.
        rr::Runtime& rt = start([&](rr::Scene& s) {
            play = &addButton(s, "Play", {100, 100, 200, 80});
        });
        rr::Button& watched = c.arrange(rt, *play);
        Presses presses;
        presses.watch(watched);
        frames(1);
        press(centreOf(*play));
        frames(1);
        // The point 900, 600 is far from the button, which ends at 300, 180, and so tests a
        // release that must not click.
        release(c.releaseOffTheButton ? rr::Letterbox::Point{900, 600} : centreOf(*play));
        frames(1);
        EXPECT_EQ(presses.downs, c.downs);
        EXPECT_EQ(presses.ups, c.downs) << "every press is let go";
        EXPECT_EQ(presses.clicks, c.clicks);
    }
}

TEST_F(WindowTest, AButtonGoneWhileHeldIsLetGoSafely) {
    Presses play;
    rr::Button* button = nullptr;
    start([&](rr::Scene& s) { button = &addButton(s, "Play", {100, 100, 200, 80}); });
    play.watch(*button);
    // Worked out while the button still exists; after the scene change there is no widget left to
    // ask.
    const rr::Letterbox::Point at = centreOf(*button);
    frames(1);
    press(at);
    frames(1);
    ASSERT_EQ(play.downs, 1);
    runtime->loadScene("Other");
    frames(1);
    ASSERT_EQ(runtime->activeSceneName(), "Other");
    // The window was holding a button that has since been destroyed. This release must reach
    // neither that button nor its callbacks.
    release(at);
    frames(1);
    EXPECT_EQ(play.clicks, 0);
}

TEST_F(WindowTest, DraggingASliderSetsItsValue) {
    rr::Slider* slider = nullptr;
    start([&](rr::Scene& s) {
        slider = &s.create("Volume").add<rr::Slider>();
        slider->rect = {100, 500, 400, 40};
        slider->maxValue = 10.0f;
    });
    std::vector<float> told;
    slider->onValueChanged([&](float v) { told.push_back(v); });
    frames(1);
    // 100 units into a slider 400 wide is a quarter of the way, so a range up to 10 gives 2.5.
    press({200, 520});
    frames(1);
    EXPECT_NEAR(slider->value(), 2.5f, 0.05f);
    // 300 of 400 units gives 7.5. The finger also drifts 10 units down, which must not affect the
    // value.
    pushMouse(SDL_MOUSEMOTION, {400, 530});
    frames(1);
    EXPECT_NEAR(slider->value(), 7.5f, 0.05f);
    // 800 units from the left edge would be twice the slider's length, so the value is held at the
    // maximum of 10.
    release({900, 520});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "a drag past the end stops at the end";
    // The press, the move and the release each changed the value once: 2.5, 7.5, 10.
    EXPECT_EQ(told.size(), 3u);
    // The drag has ended: moving on changes nothing.
    pushMouse(SDL_MOUSEMOTION, {150, 520});
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

TEST_F(WindowTest, EscapePressesTheTopmostBackButtonAPlayerCouldPress) {
    Presses paus;
    Presses back;
    Presses covered;
    Presses other;
    rr::SceneObject* cover = nullptr;
    start([&](rr::Scene& s) {
        auto& b = addButton(s, "back", {0, 100, 100, 50});
        // Marks the button as a way back. Escape goes by this flag, not by the name: \"Other\"
        // lacks it and is never pressed.
        b.back = true;
        back.watch(b);
        auto& p = addButton(s, "Paus", {0, 0, 100, 50});
        p.back = true;
        // Escape has to pass over a button that a finger could not press either.
        p.interactable = false;
        paus.watch(p);
        auto& c = addButton(s, "Back", {0, 200, 100, 50});
        c.back = true;
        covered.watch(c);
        other.watch(addButton(s, "Other", {0, 300, 100, 50})); // not a way back
        cover = &s.create("Panel");
        // Spans y 180 to 280 and so hides \"Back\" at 200 to 250, while \"back\" at 100 to 150
        // stays clear. That leaves only \"back\" for the first Escape.
        cover->add<rr::Image>().rect = {0, 180, 400, 100};
    });
    frames(1);
    tapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(paus.clicks, 0) << "not pressable";
    EXPECT_EQ(covered.clicks, 0) << "under the panel";
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(other.clicks, 0);
    cover->setActive(false);
    frames(1);
    tapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(covered.clicks, 1) << "the topmost one, once uncovered";
    // One Escape presses one button: with \"Back\" uncovered, the lower one keeps its earlier
    // count.
    EXPECT_EQ(back.clicks, 1);
}

TEST_F(WindowTest, TypingIntoATextFieldEndsItsEditOnEnterOrClickElsewhere) {
    rr::TextField* field = nullptr;
    rr::Button* ok = nullptr;
    Presses back;
    start([&](rr::Scene& s) {
        field = &s.create("Name").add<rr::TextField>();
        field->rect = {400, 300, 480, 60};
        field->maxLength = 8;
        ok = &addButton(s, "OK", {540, 500, 200, 80});
        auto& b = addButton(s, "back", {0, 0, 100, 50});
        b.back = true;
        back.watch(b);
    });
    std::vector<std::string> ends;
    field->onEndEdit([&](const std::string& text) { ends.push_back(text); });
    std::vector<std::string> seenByOk;
    // Copies the field's text at the moment of the click, which shows whether the edit had already
    // ended by then.
    ok->onClick([&] { seenByOk.push_back(field->text); });
    // A quick click: press and release reach the window in the same frame.
    auto clickAt = [&](rr::Letterbox::Point at) {
        press(at);
        release(at);
        frames(2);
    };
    auto type = [&](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window.id();
        // The event holds its text in a small fixed array; this copy stops at its size and always
        // ends it with a zero.
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        frames(1);
    };

    frames(1);
    clickAt(centreOf(*field));
    type("Ace");
    tapKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(back.clicks, 0) << "Esc belongs to the field being typed in";
    ASSERT_EQ(ends.size(), 1u);
    // The edit still reports its end on Escape, but with the text from before it began, here
    // empty.
    EXPECT_EQ(ends[0], "") << "Esc undid the typing";

    clickAt(centreOf(*field));
    type("Ace");
    clickAt(centreOf(*ok));
    ASSERT_EQ(ends.size(), 2u) << "a click elsewhere ends the edit";
    EXPECT_EQ(ends[1], "Ace");
    EXPECT_EQ(seenByOk, std::vector<std::string>{"Ace"}) << "the edit ends before the click";

    // Entering the field again keeps \"Ace\", and what is typed next is added after it.
    clickAt(centreOf(*field));
    type("Racer");
    // \"Ace\" and \"Racer\" make 3 + 5 = 8 characters, already the maximum, so both letters are
    // dropped.
    type("XY"); // past the field's length
    tapKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[2], "AceRacer");
    EXPECT_EQ(field->text, "AceRacer");
    // Extra frames give a second, wrong report the chance to turn up.
    frames(2);
    EXPECT_EQ(ends.size(), 3u) << "one end per edit";
}

TEST(WindowOpen, ReportsAnOpenGlBelow33AndFails) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Only tests whether video can start at all, so that a machine without it skips instead of
    // failing. It is shut down again before the child process does its own start.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display driver: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Mesa reads the override once per process: run it in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs this test program again for the child, so the version override
    // never reaches this process. The child exits with 2 when open() fails and 0 when it succeeds,
    // and its error output must also name the version offered. _Exit leaves at once, without
    // running destructors or exit handlers.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            rr::Window window;
            std::_Exit(window.open() ? 0 : 2);
        },
        testing::ExitedWithCode(2),
        "OpenGL 3.3 or newer is needed; this system offers OpenGL 3\\.0");
}

} // namespace
