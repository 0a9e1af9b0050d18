#include "app/WindowFrontEnd.h"

#ifdef RR_WINDOW
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/window/SdlAudioDevice.h"
#include "platform/window/Window.h"

#include "platform/app/Log.h"

#include <chrono>
#include <cmath>
#endif

namespace rr {

#ifdef RR_WINDOW

namespace {
// Taken as the program starts (before main), so the start-up time covers everything the game
// does before its first picture.
const auto programStart = std::chrono::steady_clock::now();
} // namespace

WindowFrontEnd::WindowFrontEnd(Runtime& runtime, std::unique_ptr<Window> window)
    : runtime(runtime), window(std::move(window)) {}

// Defined here because the header only forward-declares Window and SdlAudioDevice, and unique_ptr
// needs the complete types to delete them.
WindowFrontEnd::~WindowFrontEnd() = default;

std::unique_ptr<FrontEnd> WindowFrontEnd::open(Runtime& runtime, std::string& error) {
    auto window = std::make_unique<Window>();
    if (!window->open()) {
        error = "the window could not be opened (see the line above)";
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(runtime, std::move(window)));
}

bool WindowFrontEnd::frame(float seconds) {
    const bool open = window->frame(runtime, seconds);
    // If the very first frame reports the window closed, the flag stays false and no sound is
    // started.
    if (!firstFrameDrawn && open) {
        firstFrameDrawn = true;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - programStart;
        Log::info("first frame drawn after ", static_cast<long>(took.count()), " ms");
        startAfterFirstPicture();
    }
    return open;
}

// The first screen plays no sound, so the sound card and the clips wait until it shows: what
// it did not need is made now, beside the next frames.
void WindowFrontEnd::startAfterFirstPicture() {
    // Either service may be absent; its step is then skipped and the other still runs.
    if (AudioMixer* mixer = runtime.service<AudioMixer>())
        sound = std::make_unique<SdlAudioDevice>(*mixer);
    if (ClipLibrary* clips = runtime.service<ClipLibrary>())
        clips->makeInBackground();
}

bool WindowFrontEnd::screenshot(const std::string& pngPath) {
    return window->saveScreenshot(pngPath);
}

std::optional<std::vector<std::string>> WindowFrontEnd::textOutsideWidgets() const {
    // Half a pixel of slack: glyph edges land on whole pixels.
    constexpr float slack = 0.5f;
    // Rounds to whole pixels for the message, as "x,y widthxheight": 10.4, 20, 99.6, 30 reads
    // "10,20 100x30".
    auto describe = [](const UiRect& r) {
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
    };
    std::vector<std::string> outside;
    for (const WidgetPainter::TextPlacement& p : window->textPlacements()) {
        // All four edges must hold. For a box starting at x = 10, text starting at 9.6 passes and
        // at 9.4 is listed.
        const bool inside = p.text.x >= p.box.x - slack && p.text.y >= p.box.y - slack &&
                            p.text.x + p.text.width <= p.box.x + p.box.width + slack &&
                            p.text.y + p.text.height <= p.box.y + p.box.height + slack;
        if (!inside)
            outside.push_back("\"" + p.widget + "\" text at " + describe(p.text) + " outside " +
                              describe(p.box));
    }
    // Empty when all the text fits, which differs from the nullopt of the build without a window.
    return outside;
}

#else

// Empty but complete types, so the unique_ptr members can be destroyed in this build too.
class Window {};
class SdlAudioDevice {};

WindowFrontEnd::WindowFrontEnd(Runtime& runtime, std::unique_ptr<Window> window)
    : runtime(runtime), window(std::move(window)) {}

WindowFrontEnd::~WindowFrontEnd() = default;

std::unique_ptr<FrontEnd> WindowFrontEnd::open(Runtime&, std::string& error) {
    error = "this build has no window; run with --headless";
    return nullptr;
}

// False means the window is closed, so a loop that runs while frame() is true would stop at once.
bool WindowFrontEnd::frame(float) {
    return false;
}

bool WindowFrontEnd::screenshot(const std::string&) {
    return false;
}

std::optional<std::vector<std::string>> WindowFrontEnd::textOutsideWidgets() const {
    return std::nullopt;
}

#endif

} // namespace rr
