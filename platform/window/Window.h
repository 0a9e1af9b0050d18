#pragma once

#include "platform/input/PlayerInput.h"
#include "platform/render/CameraView.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/window/ControllerHub.h"
#include "platform/window/DisplaySettings.h"
#include "platform/window/FontSet.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/Letterbox.h"
#include "platform/window/PointerEvents.h"
#include "platform/window/WidgetPainter.h"
#include "platform/window/WidgetRenderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace rr {

class Runtime;

// The game's window: a resizable SDL2 window with an OpenGL 3.3 core context, drawing the
// active scene's 3D world (GlRenderer) and, above it, its widgets (the reference frame
// letterboxed into the window), and routing the mouse, fingers, keys and game controllers back
// into the game through the runtime's input queue and its input services.
//
// Use from main, on the main thread, after the runtime has its first scene:
//
//     rr::Window window;
//     if (!window.open())
//         return 2;                  // one line already says why (no GL 3.3, no window)
//     window.run(runtime);           // frames until the player closes the window
//
// or, to drive the frames yourself (a script driver checking something between frames):
//
//     while (window.frame(runtime) && !done) { ... }
//
// Each frame polls the window's events (their clicks and drags are queued), runs
// runtime.frame() with the measured frame time (the runtime's clock caps long frames), draws
// and presents with vsync. saveScreenshot() writes what the last frame showed. Every event of
// the player's is handed to the runtime's PlayerInput (the one path the script driver also
// takes): F11 toggles full screen; Esc (or a controller's Start) presses the screen's way back;
// the arrows or WASD, Space and a controller drive through the on-screen controls. The size,
// full-screen choice and text size are remembered in the display file; the game's
// DisplayChoices (its settings page) change the last two and hear about F11. The screen saver stays
// off while the window is open.
//
// The services it serves when the runtime has them (InputDevices provides the first four):
// PlayerInput (without one the window routes through its own), PointerInput (touches, the
// pointer axis), Gamepads, FocusPause (triggered when the window loses focus or a game
// controller is unplugged) and GraphicsQuality (read each frame; without one the default level
// is drawn).
class Window {
  public:
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

    // `displayFile` remembers the window between runs; empty remembers nothing.
    explicit Window(std::filesystem::path displayFile = DisplaySettings::defaultFile());
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its OpenGL context. False, after one log line naming the reason
    // (the OpenGL version found when it is below 3.3), when the game cannot be shown.
    bool open();
    bool isOpen() const { return context != nullptr; }
    // One frame: events, runtime.frame(measured seconds), draw, present. False once the window
    // has been closed (or was never opened); the runtime then gets no more frames from here.
    // A script driving the window passes its fixed step; 0 means the measured time.
    bool frame(Runtime& runtime, float fixedSeconds = 0.0f);
    // Frames until the window is closed or `keepGoing` (checked after each frame) says stop.
    // Returns the exit status for main: 0.
    int run(Runtime& runtime, const std::function<bool()>& keepGoing = {});
    // Writes the last frame drawn to a PNG file; false, with a log line, when it cannot.
    bool saveScreenshot(const std::string& pngPath);

    void setFullscreen(bool on);
    bool fullscreen() const;
    // How the reference frame sits in the window now: turns a widget's rectangle into window
    // points (where the player clicks it) and back.
    Letterbox letterbox() const;
    // SDL's id of this window, for events aimed at it (0 while closed).
    std::uint32_t id() const;
    // Where the last frame's texts went, each beside its widget (window units).
    const std::vector<WidgetPainter::TextPlacement>& textPlacements() const {
        return painter.placements();
    }
    // What the 3D pass did in the last frame drawn.
    const GlRenderer::Stats& renderStats() const { return renderer.stats(); }

  private:
    bool createWindow();
    bool createContext();
    bool startImGui();
    void close();
    float measureFrame();
    void pollEvents(Runtime& runtime);
    void handleEvent(Runtime& runtime, const SDL_Event& event);
    void handleWindowEvent(Runtime& runtime, const SDL_Event& event);
    void handleKey(Runtime& runtime, const SDL_Event& event);
    void handleController(Runtime& runtime, const SDL_Event& event);
    PlayerInput& input(Runtime& runtime);
    void followChoices(Runtime& runtime);
    void displayChanged();
    void rememberDisplay(bool now);
    void draw(Runtime& runtime);
    void drawScene(Runtime& runtime);
    void render();
    void clearFrame(const Letterbox& box);
    CameraView::PixelRect framePixels(const Letterbox& box) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
    bool imguiStarted = false;
    bool closed = false;
    bool drawnOnce = false;
    bool startFinished = false; // the renderer has built what the first picture did not need
    std::uint64_t lastCounter = 0;
    std::filesystem::path displayFile;
    DisplaySettings display;
    DisplaySettings remembered;
    std::uint64_t displayChangedAt = 0;
    // The revision of the game's DisplayChoices last followed; none before the first frame.
    std::optional<std::uint64_t> choicesSeen;
    bool displayDirty = false;
    FontSet fonts;
    WidgetPainter painter{fonts};
    WidgetRenderer widgets;
    PointerEvents pointer{painter};
    GlRenderer renderer;
    ControllerHub controllers;
    // The path of a runtime that has no PlayerInput of its own.
    PlayerInput ownInput;
    // F11, for the runtime's PlayerInput, which may outlive the window.
    std::shared_ptr<const std::function<void()>> toggleFullscreen =
        std::make_shared<const std::function<void()>>([this] { setFullscreen(!fullscreen()); });
    GraphicsQuality defaultQuality;
};

} // namespace rr
