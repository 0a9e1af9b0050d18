#include "platform/window/Window.h"

#include "platform/app/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace rr {

namespace {
constexpr int requiredGlVersion = 33; // epoxy's form: major * 10 + minor
// What the scene area shows until a renderer draws the world there.
constexpr float backdrop[3] = {0.1f, 0.12f, 0.16f};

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

void requestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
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

Window::Window() = default;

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
    if (!createWindow() || !createContext() || !startImGui()) {
        close();
        return false;
    }
    // A race is watched, not typed at: the screen must not blank mid-run.
    SDL_DisableScreenSaver();
    return true;
}

bool Window::createWindow() {
    // The first click on an unfocused window is a press like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    requestCoreContext();
    window =
        SDL_CreateWindow("Ramp Rush", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, defaultWidth,
                         defaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::error("cannot open a window: ", SDL_GetError());
        return false;
    }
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
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < requiredGlVersion) {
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
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::error("cannot start the UI renderer on ", glVersionText());
        return false;
    }
    fonts.update(letterbox().scale());
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    return true;
}

void Window::close() {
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
    lastCounter = 0;
}

bool Window::frame(Runtime& runtime, float fixedSeconds) {
    if (!isOpen() || closed)
        return false;
    pollEvents(runtime);
    if (closed)
        return false;
    const float measured = measureFrame();
    runtime.frame(fixedSeconds > 0.0f ? fixedSeconds : measured);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        // Nothing to show and no vsync to wait on: do not spin.
        SDL_Delay(16);
        return true;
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

void Window::pollEvents(Runtime& runtime) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        trackPointer(event);
        handleEvent(runtime, event);
    }
}

void Window::handleEvent(Runtime& runtime, const SDL_Event& event) {
    const Letterbox box = letterbox();
    switch (event.type) {
    case SDL_QUIT:
        closed = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            closed = true;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            input.cancel(runtime);
        else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            input.leave();
        break;
    case SDL_KEYDOWN:
        handleKey(runtime, event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Letterbox::Point at = box.toReference(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            painter.pressedOn(runtime, InputRouter::targetAt(runtime, at));
            input.press(runtime, at);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            input.release(runtime, box.toReference({static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y)}));
        break;
    case SDL_MOUSEMOTION:
        input.move(runtime, box.toReference({static_cast<float>(event.motion.x),
                                             static_cast<float>(event.motion.y)}));
        break;
    default:
        break;
    }
}

void Window::trackPointer(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointerX = static_cast<float>(event.motion.x);
        pointerY = static_cast<float>(event.motion.y);
        pointerKnown = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            break;
        pointerX = static_cast<float>(event.button.x);
        pointerY = static_cast<float>(event.button.y);
        pointerKnown = true;
        leftHeld = event.type == SDL_MOUSEBUTTONDOWN;
        leftPressedThisFrame = leftPressedThisFrame || leftHeld;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && !leftHeld)
            pointerKnown = false;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            leftHeld = false;
        break;
    default:
        break;
    }
}

// ImGui's SDL backend asks SDL where the mouse is, which only answers for a window SDL sees
// as focused or hovered (never on the offscreen driver). The events this window handled are
// the truth the widgets get, so the text fields get the same.
void Window::feedImGuiPointer() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointerKnown ? ImVec2(pointerX, pointerY) : ImVec2(-FLT_MAX, -FLT_MAX);
    // A press and release between two frames still reaches ImGui as a click.
    io.MouseDown[0] = leftHeld || leftPressedThisFrame;
    leftPressedThisFrame = false;
}

void Window::handleKey(Runtime& runtime, const SDL_Event& event) {
    if (event.key.repeat)
        return;
    if (event.key.keysym.sym == SDLK_F11)
        setFullscreen(!fullscreen());
    // While a text field is being typed in, Esc belongs to it (it undoes the edit).
    else if (event.key.keysym.sym == SDLK_ESCAPE && !ImGui::GetIO().WantTextInput)
        input.back(runtime);
}

void Window::setFullscreen(bool on) {
    if (window && SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn("cannot change full screen: ", SDL_GetError());
}

bool Window::fullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    feedImGuiPointer();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    if (ImGui::Begin("##widgets", nullptr, canvasFlags))
        painter.paint(runtime, box, input.hovered(runtime));
    ImGui::End();
    ImGui::Render();
    render();
    drawnOnce = true;
}

void Window::render() {
    clearFrame(letterbox());
    if (ImDrawData* data = ImGui::GetDrawData())
        ImGui_ImplOpenGL3_RenderDrawData(data);
}

void Window::clearFrame(const Letterbox& box) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (windowWidth <= 0 || windowHeight <= 0)
        return;
    // The frame in drawable pixels (they differ from window points on high-density screens);
    // GL counts rows from the bottom.
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    const UiRect frame = box.frame();
    const auto left = static_cast<GLint>(std::lround(frame.x * sx));
    const auto width = static_cast<GLsizei>(std::lround(frame.width * sx));
    const auto height = static_cast<GLsizei>(std::lround(frame.height * sy));
    const auto bottom = static_cast<GLint>(drawableHeight - std::lround(frame.y * sy) - height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, width, height);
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
