/*
 * Checks drawn widgets by running a real window on SDL's offscreen driver and reading back its
 * pixels. Each test builds a scene through start(), queues mouse events, and runs frames, which is
 * when queued input takes effect. It then inspects either a screenshot or the state the widgets
 * report. Widget rectangles, mouse positions and screenshot pixels share one coordinate system
 * because the fixture insists on a letterbox scale of 1, so numbers can be carried from one to
 * another unchanged. Runtime and window belong to the fixture, and start() has to come before
 * frames().
 */
#include "platform/app/Log.h"
#include "platform/input/InputRouter.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/window/Window.h"
#include "tests/window/VideoOnce.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace rr {
namespace {

// Pixels are packed three bytes each, row by row from the top. A failed screenshot leaves rgb
// empty, and at() does no bounds check, so confirm the size before sampling.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        // With a width of 1280, pixel (2, 1) starts at byte (1280 + 2) * 3 = 3846.
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    // Differs clearly from the dark backdrop the window clears to.
    bool lit(int x, int y) const {
        const unsigned char* p = at(x, y);
        return p[0] + p[1] + p[2] > 150;
    }
    // Averages the sum of the three channels per pixel, so the result runs from 0 to 765. Being an
    // average, it lets rectangles of different sizes be compared, such as a 150x150 picture with a
    // 150x100 patch of backdrop. The divisor is at least 1, so an empty rectangle gives 0 instead
    // of a division by zero.
    int brightness(const UiRect& r) const {
        long sum = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
        return static_cast<int>(sum / std::max(1.0f, r.width * r.height));
    }
};

// The window at its default size, where reference units are window pixels.
class WidgetWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so tests can
        // take an open window for granted.
        if (const std::string failure = testing_support::startVideoOnce(); !failure.empty())
            GTEST_SKIP() << failure;
        ASSERT_TRUE(window.open());
        ASSERT_FLOAT_EQ(window.letterbox().scale(), 1.0f);
    }

    // Replaces any earlier runtime. Tests use the pointers their build function stored as soon as
    // this returns, so the scene has to be built by then.
    Runtime& start(std::function<void(Scene&)> build) {
        runtime = std::make_unique<Runtime>();
        runtime->catalogue().add("Test", std::move(build));
        EXPECT_TRUE(runtime->startWith("Test"));
        return *runtime;
    }
    // A failed assertion here leaves only this helper; the calling test carries on.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(window.frame(*runtime));
    }
    // Only queues the event; nothing reacts until frames() runs. Coordinates lose their fraction
    // in the cast, so a position may be up to a pixel off, which the colour tolerances in the
    // tests have to allow for.
    void pushMouse(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window.id();
            event.motion.x = static_cast<Sint32>(x);
            event.motion.y = static_cast<Sint32>(y);
        } else {
            event.button.windowID = window.id();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(x);
            event.button.y = static_cast<Sint32>(y);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    Shot screenshot() {
        Shot shot;
        // The process id keeps test processes running at the same time from overwriting each
        // other's picture.
        const std::string path = (std::filesystem::path(testing::TempDir()) /
                                  ("rr_widgets_shot_" + std::to_string(::getpid()) + ".png"))
                                     .string();
        if (!window.saveScreenshot(path))
            return shot;
        int channels = 0;
        // The final 3 asks for three channels whatever the file holds, which is what the indexing
        // in Shot::at relies on.
        unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
        std::filesystem::remove(path);
        if (data) {
            shot.rgb.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
            stbi_image_free(data);
        }
        return shot;
    }

    std::unique_ptr<Runtime> runtime;
    Window window;
};

// Which cells of a 6x6 grid over the rectangle the picture covers: a rough outline of it.
std::string outline(const Shot& shot, const UiRect& r) {
    std::string cells;
    for (int cy = 0; cy < 6; ++cy)
        for (int cx = 0; cx < 6; ++cx) {
            int count = 0;
            int total = 0;
            // Each cell ends where the next one's formula begins, so no pixel is skipped or
            // counted twice, even when the size does not divide by six.
            for (int y = int(r.y + r.height * cy / 6); y < int(r.y + r.height * (cy + 1) / 6); ++y)
                for (int x = int(r.x + r.width * cx / 6); x < int(r.x + r.width * (cx + 1) / 6);
                     ++x) {
                    count += shot.lit(x, y);
                    ++total;
                }
            // A cell counts as covered when more than a third of it is lit. A 150x150 rectangle
            // has cells of 625 pixels, so 209 lit pixels are enough and 208 are not.
            cells += count * 3 > total ? '#' : '.';
        }
    return cells;
}

TEST_F(WidgetWindowTest, EveryIconIsDrawnAcrossItsRectangleAndLooksItsOwn) {
    std::vector<UiRect> boxes;
    Image* halfStar = nullptr;
    Button* lockButton = nullptr;
    std::vector<std::string> warnings;
    // Installed before the scene is built, so warnings from building count too. The sink refers to
    // the local warnings list and has to be removed before this test returns.
    Log::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warn)
            warnings.emplace_back(line);
    });
    start([&](Scene& s) {
        for (std::size_t i = 0; i < IconNames::all.size(); ++i) {
            auto& icon = s.create(std::string(IconNames::all[i])).add<Image>();
            // Seven columns, 180 apart: icon 8 lands at (200, 200). Two rows fit; a fifteenth icon
            // would start a third row at y 380 and overlap the widgets placed at y 400.
            icon.rect = {static_cast<float>(20 + (i % 7) * 180),
                         static_cast<float>(20 + (i / 7) * 180), 150, 150};
            icon.picture = IconNames::all[i];
            icon.color = {1.0f, 0.85f, 0.2f, 1.0f};
            boxes.push_back(icon.rect);
        }
        halfStar = &s.create("Half").add<Image>();
        halfStar->rect = {20, 400, 150, 150};
        halfStar->picture = IconNames::star;
        halfStar->color = {1.0f, 0.85f, 0.2f, 1.0f};
        halfStar->fillAmount = 0.5f;
        auto& unknown = s.create("Unknown").add<Image>();
        unknown.rect = {200, 400, 150, 150};
        unknown.picture = "no-such-picture";
        lockButton = &s.create("Locked").add<Button>();
        lockButton->rect = {400, 400, 200, 150};
        lockButton->picture = IconNames::lock;
    });
    // Two frames, so a warning repeated on each frame would show up as a second entry.
    frames(2);
    Log::setSink({});
    const Shot shot = screenshot();
    ASSERT_EQ(shot.width, Window::defaultWidth);

    std::set<std::string> outlines;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(std::string(IconNames::all[i]));
        const UiRect& r = boxes[i];
        int lit = 0;
        // The bounds start inside out, so the first lit pixel sets all four. With nothing lit the
        // spans come out negative and fail the checks below.
        int left = shot.width, right = 0, top = shot.height, bottom = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                if (!shot.lit(x, y))
                    continue;
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        const float area = r.width * r.height;
        EXPECT_GT(lit, area * 0.08f) << "the picture shows";
        EXPECT_LT(lit, area * 0.85f) << "a shape, not a filled box";
        const float spanX = float(right - left) / r.width;
        const float spanY = float(bottom - top) / r.height;
        // The longer side must reach three quarters of the rectangle but the shorter only 35%,
        // which leaves room for tall or wide pictures.
        EXPECT_GT(std::max(spanX, spanY), 0.75f) << "scaled to its rectangle";
        EXPECT_GT(std::min(spanX, spanY), 0.35f);
        // The set drops duplicates, so two icons with the same outline make it smaller than the
        // list of boxes.
        outlines.insert(outline(shot, r));
    }
    EXPECT_EQ(outlines.size(), boxes.size()) << "no two pictures look alike";

    // Half filled: the left half in colour, the right half dark.
    const UiRect h = halfStar->rect;
    // The two samples sit at the same height, 12% of the width either side of the centre: about x
    // 77 and x 113 around 95. Both must fall within the star's shape.
    const int middle = int(h.y + h.height * 0.54f);
    const unsigned char* filled = shot.at(int(h.x + h.width * 0.38f), middle);
    const unsigned char* empty = shot.at(int(h.x + h.width * 0.62f), middle);
    EXPECT_GT(filled[0], 240);
    // The unfilled half keeps the picture's colour at 0.3 strength: red about 76, green about 65.
    EXPECT_NEAR(empty[0], 0.3f * 255, 4);
    EXPECT_NEAR(empty[1], 0.3f * 0.85f * 255, 4);
    // An unknown picture draws nothing and says so once.
    EXPECT_EQ(shot.brightness({200, 400, 150, 150}), shot.brightness({200, 600, 150, 100}));
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no-such-picture"), std::string::npos);
    // The button's lock is drawn in its caption's white over its blue face.
    int white = 0;
    for (int y = 420; y < 530; ++y)
        for (int x = 450; x < 550; ++x)
            white += shot.at(x, y)[0] > 200 && shot.at(x, y)[2] > 200;
    // Needing both red and blue above 200 leaves out the blue face; 1000 of the 11000 pixels
    // scanned must pass.
    EXPECT_GT(white, 1000);
    EXPECT_GT(shot.at(405, 475)[2], shot.at(405, 475)[0] + 80) << "the face around it";
}

TEST_F(WidgetWindowTest, DraggingInTheColourPickerTellsEachChangeOnce) {
    ColorPicker* picker = nullptr;
    start([&](Scene& s) {
        picker = &s.create("Paint").add<ColorPicker>();
        picker->rect = {200, 100, 400, 300};
        // Covers the picker's lower right corner.
        auto& cover = s.create("Cover").add<Image>();
        cover.rect = {400, 330, 300, 200};
    });
    // Starts from pure red, so the expected colours below depend only on saturation and value.
    picker->setColorWithoutNotify({1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<UiColor> told;
    picker->onValueChanged([&](const UiColor& c) { told.push_back(c); });
    frames(1);

    // The picker fills the rectangle's height: a 300 square, then the hue bar, centred.
    const float bar = 300 * 0.12f;
    // The bar is 36 wide, so the whole takes 350.4 of the 400 and starts at 200 + 24.8 = 224.8.
    const float left = 200 + (400 - (300 + bar * 1.4f)) / 2;
    auto inSquare = [&](float saturation, float value) {
        // Saturation grows to the right and value upwards. The factor 299 puts 1.0 on the square's
        // last pixel, not one past it.
        return std::pair{left + saturation * 299, 100 + (1 - value) * 299};
    };
    auto [x0, y0] = inSquare(0.5f, 0.75f);
    pushMouse(SDL_MOUSEMOTION, x0, y0);
    pushMouse(SDL_MOUSEBUTTONDOWN, x0, y0);
    frames(2);
    ASSERT_EQ(told.size(), 1u);
    // With a red hue, red equals the value, and green and blue are value * (1 - saturation): 0.75
    // * 0.5 = 0.375.
    EXPECT_NEAR(told[0].r, 0.75f, 0.02f);
    EXPECT_NEAR(told[0].g, 0.375f, 0.02f);
    EXPECT_NEAR(told[0].b, 0.375f, 0.02f);

    auto [x1, y1] = inSquare(0.9f, 0.5f);
    pushMouse(SDL_MOUSEMOTION, x1, y1);
    frames(3); // held still after the move: no further news
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NEAR(told[1].r, 0.5f, 0.02f);
    EXPECT_NEAR(told[1].g, 0.05f, 0.02f);
    EXPECT_NEAR(told[1].b, 0.05f, 0.02f);
    // A drag that leaves the picker keeps going, stopped at the square's edge.
    pushMouse(SDL_MOUSEMOTION, 660, y1);
    // x 660 lies beyond the picker's right edge at 600, so saturation stops at 1 and green falls
    // to 0 while the value stays at 0.5.
    frames(2);
    pushMouse(SDL_MOUSEBUTTONUP, 660, y1);
    frames(2);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(told[2].r, 0.5f, 0.02f);
    EXPECT_NEAR(told[2].g, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(picker->color().r, told[2].r);

    // Where the panel covers the picker, a press reaches the panel, not the picker.
    auto [x2, y2] = inSquare(0.95f, 0.1f);
    // About (508, 369), inside both the picker and the cover.
    pushMouse(SDL_MOUSEMOTION, x2, y2);
    pushMouse(SDL_MOUSEBUTTONDOWN, x2, y2);
    frames(2);
    pushMouse(SDL_MOUSEBUTTONUP, x2, y2);
    frames(1);
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(WidgetWindowTest, AScrollViewFollowsDragAndWheelAndCutsItsContent) {
    ScrollRect* list = nullptr;
    const UiColor colours[] = {{0.9f, 0.1f, 0.1f, 1}, {0.1f, 0.8f, 0.1f, 1}, {0.1f, 0.2f, 0.9f, 1}};
    start([&](Scene& s) {
        SceneObject& holder = s.create("Container");
        list = &holder.add<ScrollRect>();
        list->rect = {100, 100, 600, 200};
        list->vertical = false;
        list->contentWidth = 2000;
        for (int i = 0; i < 10; ++i) {
            auto& entry = holder.addChild("Entry" + std::to_string(i)).add<Image>();
            entry.rect = {static_cast<float>(i * 200 + 10), 20, 180, 160};
            entry.color = colours[i % 3];
        }
    });
    // The colour of content x (entries are 200 apart, 180 wide from 10 on).
    auto expectEntryAt = [&](const Shot& shot, int x, int contentX) {
        // Content x is window x minus the view's left edge at 100, minus the scroll position.
        // Unscrolled, 650 gives 550, entry 2, blue; scrolled to -300 it gives 850, entry 4, green.
        const int entry = contentX / 200;
        const unsigned char* p = shot.at(x, 200);
        const UiColor& c = colours[entry % 3];
        EXPECT_NEAR(p[0], c.r * 255, 3) << "at " << x;
        EXPECT_NEAR(p[1], c.g * 255, 3) << "at " << x;
        EXPECT_NEAR(p[2], c.b * 255, 3) << "at " << x;
    };
    frames(1);
    Shot shot = screenshot();
    expectEntryAt(shot, 650, 550);
    EXPECT_FALSE(shot.lit(750, 200)) << "entry 3 is cut at the view's right edge";
    EXPECT_FALSE(shot.lit(400, 90)) << "nor does anything show above the view";

    // Drag from between entries 1 and 2 to the left by 300.
    pushMouse(SDL_MOUSEMOTION, 500, 200);
    pushMouse(SDL_MOUSEBUTTONDOWN, 500, 200);
    frames(1);
    pushMouse(SDL_MOUSEMOTION, 350, 210);
    frames(1);
    pushMouse(SDL_MOUSEMOTION, 200, 220);
    // The last move and the release arrive in the same frame, and the move's 150 must still count
    // towards the total of 300.
    pushMouse(SDL_MOUSEBUTTONUP, 200, 220);
    frames(2);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -300.0f);
    // The pointer also drifted 20 down, which must not scroll a list whose vertical movement is
    // off.
    EXPECT_FLOAT_EQ(list->contentPosition().y, 0.0f);
    shot = screenshot();
    expectEntryAt(shot, 150, 350);
    expectEntryAt(shot, 650, 850);
    // Content x here is 290, inside entry 1, so it would be lit without the cut.
    EXPECT_FALSE(shot.lit(90, 200)) << "entry 1 is cut at the view's left edge";
    EXPECT_FALSE(shot.lit(750, 200));

    // Two notches of the wheel towards the player move on through the list.
    pushMouse(SDL_MOUSEMOTION, 400, 200);
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.wheel.windowID = window.id();
    turn.wheel.y = -2;
    turn.wheel.preciseY = -2.0f;
    turn.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&turn), 1) << SDL_GetError();
    frames(2);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -300.0f - 2 * InputRouter::wheelStep);
    shot = screenshot();
    // This content x has to fall on an entry, not in the 20-wide gap between two, so a different
    // wheelStep may call for another sample point.
    expectEntryAt(shot, 150, 350 + 2 * int(InputRouter::wheelStep));
}

TEST_F(WidgetWindowTest, ACoachMarkDimsAroundTheControlItPointsAtAndFramesIt) {
    const UiColor control{0.1f, 0.8f, 0.2f, 1.0f};
    start([&](Scene& s) {
        Button& pedal = s.create("Throttle").add<Button>();
        pedal.rect = {500, 300, 200, 100};
        pedal.color = control;
        Button& other = s.create("Brake").add<Button>();
        other.rect = {100, 300, 200, 100};
        other.color = control;
        Image& mark = s.create("RaceTutorial0").add<Image>();
        mark.rect = {0, 0, 1280, 720};
        mark.color = {0.0f, 0.0f, 0.0f, 0.6f};
        // The mark is created after both buttons, and the check on the second one relies on it
        // being drawn over them.
        mark.spotlight = &pedal;
    });
    frames(1);
    const Shot shot = screenshot();
    ASSERT_GT(shot.width, 0);
    // The pointed control shows in its own colour; the one beside it under the dim.
    const unsigned char* through = shot.at(600, 350);
    EXPECT_NEAR(through[1], control.g * 255, 6);
    // Black at 0.6 opacity leaves 0.4 of the green, about 82 of 204, well under the limit of about
    // 122.
    EXPECT_LT(shot.at(200, 350)[1], control.g * 255 * 0.6f);
    // A bright frame just outside the hole.
    EXPECT_TRUE(shot.lit(600, 298));
    // Both frame samples lie 2 pixels outside the control; 20 pixels out, only the dim remains.
    EXPECT_TRUE(shot.lit(498, 350));
    EXPECT_FALSE(shot.lit(600, 280));
}

} // namespace
} // namespace rr
