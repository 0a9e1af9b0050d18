#pragma once

#include "platform/input/InputDevices.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"
#include "platform/window/Window.h"
#include "tests/window/VideoOnce.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace rr::test {

using testing_support::startVideoOnce;

struct Rgb {
    int r, g, b;
    int brightness() const { return (r + g + b) / 3; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // Outside the picture (or in one that was never written) reads as black, so a missing
    // screenshot fails the test's checks rather than reading past the pixels.
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty())
            return {0, 0, 0};
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Picture loadPng(const std::string& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data)
        return picture;
    picture.pixels.assign(data,
                          data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// A real window on a fresh runtime that has the input services and a quality setting, driven by
// pushed SDL events as a player's mouse, fingers and keys would. It remembers nothing between
// runs (no display file), so the tests never touch the user's settings.
class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string failure = startVideoOnce(); !failure.empty())
            GTEST_SKIP() << failure;
        ASSERT_TRUE(window.open());
    }

    // A fresh runtime whose first scene is built by `build`.
    Runtime& start(std::function<void(Scene&)> build) {
        runtime = std::make_unique<Runtime>();
        devices = std::make_unique<InputDevices>();
        devices->provideTo(*runtime);
        runtime->provide<GraphicsQuality>(&quality);
        runtime->catalogue().add("Test", std::move(build));
        runtime->catalogue().add("Other", [](Scene&) {});
        EXPECT_TRUE(runtime->startWith("Test"));
        return *runtime;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(window.frame(*runtime));
    }

    // Draws a frame and reads back what the window shows. The file is named after this process,
    // since the test programs run side by side and their objects can sit at the same addresses.
    Picture shoot() {
        frames(1);
        const std::string path =
            (std::filesystem::path(testing::TempDir()) /
             ("rr_window_" + std::to_string(getpid()) + "_" + std::to_string(++shots) + ".png"))
                .string();
        EXPECT_TRUE(window.saveScreenshot(path));
        Picture shot = loadPng(path);
        keepForLooking(path);
        std::filesystem::remove(path);
        return shot;
    }

    // With RR_TEST_SHOTS naming a folder, every screenshot is kept there to be looked at,
    // named after its test.
    static void keepForLooking(const std::string& path) {
        const char* folder = std::getenv("RR_TEST_SHOTS");
        if (!folder || !*folder)
            return;
        static int taken = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" +
                                 std::to_string(++taken) + ".png";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::copy_file(path, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }

    // Where a reference-frame point is in the window.
    Letterbox::Point onScreen(Letterbox::Point reference) const {
        return window.letterbox().toWindow(reference);
    }

    static Letterbox::Point centreOf(const Widget& widget) {
        const UiRect r = widget.screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void pushMouse(Uint32 type, Letterbox::Point reference) {
        const Letterbox::Point at = onScreen(reference);
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window.id();
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(at.y);
        } else {
            event.button.windowID = window.id();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void press(Letterbox::Point at) { pushMouse(SDL_MOUSEBUTTONDOWN, at); }
    void release(Letterbox::Point at) { pushMouse(SDL_MOUSEBUTTONUP, at); }

    // A finger event at a reference-frame point (SDL gives fingers as window fractions).
    void pushFinger(Uint32 type, SDL_FingerID finger, Letterbox::Point reference) {
        const Letterbox::Point at = onScreen(reference);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(window.id()), &width, &height);
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = at.x / static_cast<float>(width);
        event.tfinger.y = at.y / static_cast<float>(height);
        event.tfinger.pressure = 1.0f;
        event.tfinger.windowID = window.id();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void pushWindowEvent(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window.id();
        event.window.event = static_cast<Uint8>(what);
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window.id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // A key pressed in one frame and let go in the next, as fingers do.
    void tapKey(SDL_Keycode key, SDL_Scancode code) {
        pushKey(SDL_KEYDOWN, key, code);
        frames(1);
        pushKey(SDL_KEYUP, key, code);
        frames(1);
    }

    GraphicsQuality quality;
    std::unique_ptr<InputDevices> devices;
    std::unique_ptr<Runtime> runtime;
    Window window{std::filesystem::path()};
    int shots = 0;
};

} // namespace rr::test
