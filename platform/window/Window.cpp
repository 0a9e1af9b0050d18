#include "platform/window/Window.h"

#include "platform/app/Log.h"
#include "platform/input/Gamepads.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/DisplayChoices.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr {

namespace {
#ifndef __EMSCRIPTEN__
constexpr int requiredGlVersion = 33; // epoxy's form: major * 10 + minor
#endif
// What the scene area shows when no camera draws the world there.
constexpr float backdrop[3] = {0.1f, 0.12f, 0.16f};
// A resize drags through many sizes: the file is written once the size has settled.
constexpr std::uint64_t rememberAfterMs = 500;
constexpr int minimumWidth = 320;
constexpr int minimumHeight = 180;

constexpr ImGuiWindowFlags canvasFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;

// "OpenGL 3.0 Mesa 22.3.6 (llvmpipe ...)": the version string as the driver gives it, which
// for OpenGL ES already starts with "OpenGL ES".
std::string glVersionText() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string text = version ? version : "unknown";
    if (text.rfind("OpenGL", 0) != 0)
        text = "OpenGL " + text;
    if (renderer)
        text += std::string(" (") + renderer + ")";
    return text;
}

#ifdef __EMSCRIPTEN__
// The page draws with WebGL 2, which is OpenGL ES 3.0; the shaders speak its dialect.
constexpr ShaderProgram::Dialect shaderDialect = ShaderProgram::Dialect::Embedded;
constexpr const char* uiShaderVersion = "#version 300 es";
#else
constexpr ShaderProgram::Dialect shaderDialect = ShaderProgram::Dialect::Desktop;
constexpr const char* uiShaderVersion = "#version 330 core";
#endif

#ifdef __EMSCRIPTEN__
// The device's tilt as the page reads it from its orientation sensor (web/index.html), -1..1;
// not a number while the device reports none (a desktop browser, or the permission refused).
EM_JS(double, rr_page_tilt, (),
      { return Module['rrTilt'] == null ? NaN : Number(Module['rrTilt']); });

std::optional<float> deviceTilt() {
    const double turn = rr_page_tilt();
    if (!std::isfinite(turn))
        return std::nullopt;
    return static_cast<float>(turn);
}
#endif

bool contextIsEnough() {
#ifdef __EMSCRIPTEN__
    return true; // WebGL 2 or no context at all: the page checks before it loads the game
#else
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= requiredGlVersion;
#endif
}

void requestCoreContext() {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No stencil: nothing draws with one, and its bytes beside the depth make every depth
    // clear a masked read and write under software GL.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// ImGui's backend keeps the font atlas texture. Once it is uploaded, the atlas's own pixels
// (its alpha bitmap and the RGBA copy made for the upload, megabytes at a large window scale)
// are never read again: a new scale builds the atlas afresh through FontSet.
void uploadFontAtlas() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    ImGui::GetIO().Fonts->ClearTexData();
}

// Drops errors left by earlier GL calls, so a check after a call is about that call alone.
void forgetGlErrors() {
    // Bounded: a lost context can report an error on every call.
    int left = 16;
    while (glGetError() != GL_NO_ERROR && --left > 0)
        continue;
}

// Reads the back buffer of the default framebuffer as tightly packed RGB rows, top row first.
std::vector<unsigned char> readBackBuffer(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // GL's rows run bottom to top.
        const unsigned char* from =
            rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        unsigned char* to = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return rgb;
}
} // namespace

Window::Window(std::filesystem::path displayFile) : displayFile(std::move(displayFile)) {
    // The font atlas, built once, is kept beside the display settings.
    if (!this->displayFile.empty())
        fonts.keepIn(this->displayFile.parent_path() / "fonts.cache");
}

Window::~Window() {
    close();
}

bool Window::open() {
    if (isOpen())
        return true;
    closed = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("cannot open a window: ", SDL_GetError());
        return false;
    }
    videoStarted = true;
    const std::optional<DisplaySettings> loaded = DisplaySettings::load(displayFile, true);
    remembered = loaded.value_or(DisplaySettings{});
    // The size the file remembers, held to the desktop it opens on now; the file learns the
    // held size at the next save. The game's own first size is left to the window manager.
    SDL_Rect usable{};
    if (!loaded || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = {};
    display = loaded ? remembered.fittedTo(usable.w, usable.h) : remembered;
    if (display != remembered)
        Log::info("window: the remembered ", remembered.width, "x", remembered.height,
                  " does not fit the desktop; opening at ", display.width, "x", display.height);
    if (!createWindow() || !createContext() || !startImGui() || !renderer.start(shaderDialect)) {
        close();
        return false;
    }
    controllers.start();
    // A race is watched, not typed at: the screen must not blank mid-run.
    SDL_DisableScreenSaver();
    return true;
}

bool Window::createWindow() {
    // The first click on an unfocused window is a press like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    requestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (display.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Ramp Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              display.width, display.height, flags);
    if (!window) {
        Log::error("cannot open a window: ", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, minimumWidth, minimumHeight);
    return true;
}

bool Window::createContext() {
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // No 3.3 core context here: take whatever the driver has, to name it below.
        SDL_GL_ResetAttributes();
        context = SDL_GL_CreateContext(window);
    }
    if (!context) {
        Log::error("cannot create an OpenGL context: ", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    if (!contextIsEnough()) {
        Log::error("OpenGL 3.3 or newer is needed; this system offers ", glVersionText());
        return false;
    }
    Log::debug("drawing with ", glVersionText());
    if (SDL_GL_SetSwapInterval(1) != 0)
        Log::debug("no vsync: ", SDL_GetError());
    return true;
}

bool Window::startImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiStarted = true;
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0.0f, 0.0f);
    style.WindowBorderSize = 0.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) ||
        !ImGui_ImplOpenGL3_Init(uiShaderVersion)) {
        Log::error("cannot start the UI renderer on ", glVersionText());
        return false;
    }
    fonts.update(letterbox().scale());
    // ImGui's backend keeps the font atlas texture, and nothing else of it is used: the widgets
    // draw through our own renderer, so its program is never built (nor its NewFrame called,
    // which would build it).
    uploadFontAtlas();
    return widgets.start(shaderDialect);
}

void Window::close() {
    rememberDisplay(true);
    controllers.stop();
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        renderer.stop();
        widgets.stop();
    }
    if (imguiStarted) {
        if (ImGui::GetIO().BackendRendererUserData)
            ImGui_ImplOpenGL3_Shutdown();
        if (ImGui::GetIO().BackendPlatformUserData)
            ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        fonts.release();
        imguiStarted = false;
    }
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
        // The last user of SDL also frees what the subsystems leave behind.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    drawnOnce = false;
    startFinished = false;
    lastCounter = 0;
}

bool Window::frame(Runtime& runtime, float fixedSeconds) {
    if (!isOpen() || closed)
        return false;
    pollEvents(runtime);
    if (closed)
        return false;
#ifdef __EMSCRIPTEN__
    input(runtime).setDeviceTilt(deviceTilt());
#endif
    input(runtime).beginFrame(runtime);
    const float measured = measureFrame();
    runtime.frame(fixedSeconds > 0.0f ? fixedSeconds : measured);
    rememberDisplay(false);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        // Nothing to show and no vsync to wait on: do not spin.
        SDL_Delay(16);
        return true;
    }
    // What the first picture did not draw with is built now it is on screen, a piece a frame.
    if (drawnOnce && !startFinished) {
        const GraphicsQuality* quality = runtime.service<GraphicsQuality>();
        startFinished = !renderer.finishStart((quality ? *quality : defaultQuality).profile());
    }
    draw(runtime);
    SDL_GL_SwapWindow(window);
    return true;
}

int Window::run(Runtime& runtime, const std::function<bool()>& keepGoing) {
    while (frame(runtime))
        if (keepGoing && !keepGoing())
            break;
    return 0;
}

float Window::measureFrame() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t previous = lastCounter;
    lastCounter = now;
    if (previous == 0)
        return Clock::headlessFrameSeconds;
    return static_cast<float>(static_cast<double>(now - previous) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

PlayerInput& Window::input(Runtime& runtime) {
    PlayerInput* shared = runtime.service<PlayerInput>();
    return shared ? *shared : ownInput;
}

void Window::pollEvents(Runtime& runtime) {
    followChoices(runtime);
    input(runtime).setFullscreenToggle(toggleFullscreen);
    // As the last frame drawn left it, for keys a script sends between the events.
    input(runtime).setTyping(ImGui::GetIO().WantTextInput);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        handleEvent(runtime, event);
    }
}

void Window::handleEvent(Runtime& runtime, const SDL_Event& event) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    pointer.handle(runtime, input(runtime), event, letterbox(), width, height);
    if (controllers.handle(event, runtime.service<Gamepads>()))
        input(runtime).padUnplugged(runtime);
    switch (event.type) {
    case SDL_QUIT:
        closed = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(runtime, event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(runtime, event);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handleController(runtime, event);
        break;
    default:
        break;
    }
}

void Window::handleWindowEvent(Runtime& runtime, const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pointer.focusLost();
        input(runtime).focusLost(runtime);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        input(runtime).focusGained();
        break;
    case SDL_WINDOWEVENT_LEAVE:
        pointer.leave(input(runtime));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Only the windowed size is remembered; full screen takes the desktop's.
        if (!fullscreen() && event.window.data1 > 0 && event.window.data2 > 0) {
            display.width =
                std::clamp(event.window.data1, DisplaySettings::minSide, DisplaySettings::maxSide);
            display.height =
                std::clamp(event.window.data2, DisplaySettings::minSide, DisplaySettings::maxSide);
            displayChanged();
        }
        break;
    default:
        break;
    }
}

// Keys go by their place on the keyboard (the scancode's name is the US layout's key there),
// so W A S D drive from the same spot on any layout.
void Window::handleKey(Runtime& runtime, const SDL_Event& event) {
    if (event.key.repeat)
        return;
    const char* name = SDL_GetScancodeName(event.key.keysym.scancode);
    if (!name || !*name)
        return;
    PlayerInput& path = input(runtime);
    if (event.type == SDL_KEYUP) {
        path.keyUp(runtime, name);
        return;
    }
    path.setTyping(ImGui::GetIO().WantTextInput);
    path.keyDown(runtime, name);
}

void Window::handleController(Runtime& runtime, const SDL_Event& event) {
    PlayerInput& path = input(runtime);
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        // Buttons and axes past the standard set are not recorded.
        if (event.caxis.axis < static_cast<int>(GamepadAxis::Count))
            path.padAxis(runtime, event.caxis.which, static_cast<GamepadAxis>(event.caxis.axis),
                         ControllerHub::axisValue(event.caxis.value));
        return;
    }
    if (event.cbutton.button < static_cast<int>(GamepadButton::Count))
        path.padButton(runtime, event.cbutton.which,
                       static_cast<GamepadButton>(event.cbutton.button),
                       event.type == SDL_CONTROLLERBUTTONDOWN);
}

void Window::setFullscreen(bool on) {
    if (!window)
        return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn("cannot change full screen: ", SDL_GetError());
        return;
    }
    display.fullscreen = on;
    displayChanged();
}

// The game's choices win when they changed since the last frame; otherwise they hear what the
// window is (F11, or the first frame, when the window opened as the display file said).
void Window::followChoices(Runtime& runtime) {
    DisplayChoices* choices = runtime.service<DisplayChoices>();
    if (!choices)
        return;
    if (choicesSeen && *choicesSeen != choices->revision()) {
        if (choices->fullscreen() != fullscreen())
            setFullscreen(choices->fullscreen());
        if (display.textPercent != choices->textPercent()) {
            display.textPercent = choices->textPercent();
            displayChanged();
        }
    }
    choices->setFullscreen(fullscreen());
    choices->setTextPercent(display.textPercent);
    choicesSeen = choices->revision();
}

bool Window::fullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::displayChanged() {
    displayDirty = display != remembered;
    displayChangedAt = SDL_GetTicks64();
}

void Window::rememberDisplay(bool now) {
    if (!displayDirty || displayFile.empty())
        return;
    if (!now && SDL_GetTicks64() - displayChangedAt < rememberAfterMs)
        return;
    // A file that cannot be written is not tried again until the next change.
    displayDirty = false;
    if (display.save(displayFile))
        remembered = display;
}

Letterbox Window::letterbox() const {
    if (!window)
        return Letterbox();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return Letterbox(static_cast<float>(width), static_cast<float>(height));
}

std::uint32_t Window::id() const {
    return window ? SDL_GetWindowID(window) : 0;
}

void Window::draw(Runtime& runtime) {
    const Letterbox box = letterbox();
    if (fonts.update(box.scale())) {
        uploadFontAtlas();
    }
    ImGui_ImplSDL2_NewFrame();
    pointer.feedImGui();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    painter.setTextScale(
        static_cast<float>(DisplayChoices::nearestTextPercent(display.textPercent)) / 100.0f);
    if (ImGui::Begin("##widgets", nullptr, canvasFlags))
        painter.paint(runtime, box, input(runtime).hovered(runtime));
    ImGui::End();
    ImGui::Render();
    drawScene(runtime);
    render();
    drawnOnce = true;
}

void Window::drawScene(Runtime& runtime) {
    const CameraView::PixelRect frame = framePixels(letterbox());
    const GraphicsQuality* quality = runtime.service<GraphicsQuality>();
    renderer.prepare(runtime, frame.width, frame.height,
                     (quality ? *quality : defaultQuality).profile());
}

void Window::render() {
    const Letterbox box = letterbox();
    clearFrame(box);
    const CameraView::PixelRect frame = framePixels(box);
    renderer.present(frame);
    if (ImDrawData* data = ImGui::GetDrawData())
        widgets.render(*data);
}

// The reference frame in drawable pixels (they differ from window points on high-density
// screens), GL's way up: rows count from the bottom.
CameraView::PixelRect Window::framePixels(const Letterbox& box) const {
    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0)
        return {};
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    const UiRect frame = box.frame();
    CameraView::PixelRect r;
    r.x = static_cast<int>(std::lround(frame.x * sx));
    r.width = static_cast<int>(std::lround(frame.width * sx));
    r.height = static_cast<int>(std::lround(frame.height * sy));
    r.y = drawableHeight - static_cast<int>(std::lround(frame.y * sy)) - r.height;
    return r;
}

// Only what the frame will not cover anyway is cleared: software GL pays for every byte. The
// depth buffer is left alone (each camera clears its own viewport's; the widgets use none).
void Window::clearFrame(const Letterbox& box) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    const CameraView::PixelRect frame = framePixels(box);
    const bool wholeWindow = frame.x <= 0 && frame.y <= 0 && frame.width >= drawableWidth &&
                             frame.height >= drawableHeight;
    if (wholeWindow && renderer.coversFrame(frame.width, frame.height))
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (frame.width <= 0 || frame.height <= 0 || renderer.hasPicture())
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(frame.x, frame.y, frame.width, frame.height);
    glClearColor(backdrop[0], backdrop[1], backdrop[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

bool Window::saveScreenshot(const std::string& pngPath) {
    if (!isOpen() || !drawnOnce) {
        Log::error("no frame to save to ", pngPath);
        return false;
    }
    // The back buffer's content after a swap is undefined: draw the last frame again into it.
    render();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    forgetGlErrors();
    const std::vector<unsigned char> rgb = readBackBuffer(width, height);
    if (glGetError() != GL_NO_ERROR ||
        !stbi_write_png(pngPath.c_str(), width, height, 3, rgb.data(), width * 3)) {
        Log::error("cannot write the screenshot ", pngPath);
        return false;
    }
    return true;
}

} // namespace rr
