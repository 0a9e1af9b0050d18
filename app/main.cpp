#include "app/BoundedFrontEnd.h"
#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/Options.h"
#include "app/PageProbe.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "app/StorePaths.h"
#include "app/WindowFrontEnd.h"
#include "platform/app/Log.h"
#include "platform/app/TextFile.h"
#include "platform/runtime/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// web/browser-store.js: copies the page's files to the browser's storage.
extern "C" void rr_store_sync();
#endif

namespace {

bool haveDisplay() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    // SDL quietly falls back to an offscreen driver when there is no display, so ask first. A
    // video driver named in SDL_VIDEODRIVER ("offscreen" on a machine without a screen, which
    // the window tests use) is taken as asked for; SDL's "dummy" one draws nothing.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x11 && *x11) || (wayland && *wayland) ||
           (driver && *driver && std::string_view(driver) != "dummy");
}

bool readScript(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    return rr::TextFile::read(path, rr::TextFile::kScriptLimit, text, error);
}

int runScript(rr::Game& game, rr::FrontEnd& frontEnd, const std::string& path,
              const std::vector<rr::ScriptCommand>& commands) {
    rr::ScriptDriver driver(game.runtime(), game.store(), frontEnd, game.adControls(), std::cout);
    return driver.run(commands, path);
}

// The demo plays a first run on a store of its own, so it never touches a player's progress;
// the folder goes when the demo ends.
struct DemoStore {
    std::filesystem::path folder;
    ~DemoStore() {
        // The error_code form keeps remove_all from throwing file system errors out of a
        // destructor.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
};

void prepareDemo(rr::Options& options, DemoStore& demo) {
    options.script = rr::StorePaths::dataFile("first-run.rrs").string();
    if (!options.storePath.empty())
        return;
    std::error_code ignored;
    demo.folder = std::filesystem::temp_directory_path(ignored) /
                  ("ramprush-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(demo.folder, ignored);
    options.storePath = (demo.folder / "progress.db").string();
}

#ifdef __EMSCRIPTEN__
// In a page the browser runs the loop: one frame per animation frame, and main returns to it
// between frames. The game and its front end live on main's stack, which the browser's loop
// keeps (main never unwinds); a game that ends closes its store as on the desktop.
struct BrowserLoop {
    rr::FrontEnd& frontEnd;
    rr::Game& game;
    std::unique_ptr<rr::FrontEnd>& window;
};

// The loop the page runs, for what the page asks the game (below).
const BrowserLoop* running = nullptr;

void browserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frontEnd.frame(loop->frontEnd.naturalFrameSeconds()))
        return;
    emscripten_cancel_main_loop();
    running = nullptr;
    loop->window.reset();
    loop->game.shutdown();
}

// A script in a page runs through the same driver as on the desktop, whose loop steps frame
// after frame; after each frame the page hands the browser back its thread until the next
// animation frame (Asyncify unwinds and rewinds the driver's stack), so the page draws, answers
// and takes input while the script plays.
EM_ASYNC_JS(void, rr_wait_for_animation_frame, (),
            { await new Promise(function(resume) { requestAnimationFrame(resume); }); });

class AnimationFrameFrontEnd : public rr::FrontEnd {
  public:
    explicit AnimationFrameFrontEnd(rr::FrontEnd& inner) : inner(inner) {}
    bool frame(float seconds) override {
        const bool open = inner.frame(seconds);
        rr_wait_for_animation_frame();
        return open;
    }
    float naturalFrameSeconds() const override { return inner.naturalFrameSeconds(); }
    bool screenshot(const std::string& pngPath) override { return inner.screenshot(pngPath); }
    std::optional<std::vector<std::string>> textOutsideWidgets() const override {
        return inner.textOutsideWidgets();
    }

  private:
    rr::FrontEnd& inner;
};
#endif

int runFrames(rr::FrontEnd& frontEnd) {
    while (frontEnd.frame(frontEnd.naturalFrameSeconds())) {
    }
    return 0;
}

} // namespace

#ifdef __EMSCRIPTEN__
// The page's tools (tools/web-shot) ask which screen shows: Module.ccall("rr_active_scene",
// "string"). Empty before the game runs and after it ends.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rr_active_scene() {
    return running ? running->game.runtime().activeSceneName().c_str() : "";
}

// The browser test's questions (app/PageProbe.h), as JSON text; "null" while no game runs. The
// text lasts until the next question. While a script plays these are called between its frames,
// so the page's tools call them directly (Module._rr_page_state), not through ccall, which
// would wait for the script to end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rr_page_state() {
    static std::string answer;
    answer = running ? rr::PageProbe::state(running->game) : "null";
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* rr_button_middle(const char* name) {
    static std::string answer;
    answer = running && name ? rr::PageProbe::buttonMiddle(running->game, name) : "null";
    return answer.c_str();
}
#endif

int main(int argc, char** argv) {
    rr::Options options = rr::Options::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "ramprush: " << options.error << " (see --help)" << std::endl;
        return 2;
    }
    if (options.help) {
        std::cout << rr::Options::usage();
        return 0;
    }
    if (options.version) {
        std::cout << rr::Options::versionLine();
        return 0;
    }
    rr::LogLevel level;
    if (!rr::Log::parseLevel(options.logLevel, level)) {
        std::cerr << "ramprush: --log-level takes debug, info, warn, error or off" << std::endl;
        return 2;
    }
    rr::Log::setLevel(level);
    if (!options.headless && !haveDisplay()) {
        std::cout << "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing the "
                     "headless demo instead."
                  << std::endl;
        options.headless = true;
        options.autoplay = options.script.empty();
    }

    DemoStore demo;
    if (options.autoplay && options.script.empty())
        prepareDemo(options, demo);

    // The script is read and checked before anything starts, so a typo costs nothing.
    std::vector<rr::ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string text, error;
        if (!readScript(options.script, text, error)) {
            std::cerr << "ramprush: cannot read the script " << options.script << ": it " << error
                      << std::endl;
            return 2;
        }
        auto parsed = rr::ScriptParser(rr::ScriptDriver::commands()).parse(text, options.script);
        if (!parsed.error.empty()) {
            std::cerr << parsed.error << std::endl;
            return 2;
        }
        commands = std::move(parsed.commands);
    }

#ifdef __EMSCRIPTEN__
    // Declared before the game, so it runs after the game has closed its store (whose close
    // folds the WAL back): that last change goes to the browser's storage too.
    struct CopyStoreAtEnd {
        ~CopyStoreAtEnd() { rr_store_sync(); }
    } copyStoreAtEnd;
#endif
    rr::Game game(options);
    if (auto code = game.start(std::cout, std::cerr))
        return *code;

    std::unique_ptr<rr::FrontEnd> frontEnd;
    if (options.headless) {
        frontEnd = std::make_unique<rr::HeadlessFrontEnd>(game.runtime());
    } else {
        std::string error;
        frontEnd = rr::WindowFrontEnd::open(game.runtime(), error);
        if (!frontEnd) {
            std::cerr << "ramprush: " << error << std::endl;
            return 2;
        }
    }

    // Headless with nothing to play stops by itself after ten seconds of frames.
    const long frames =
        options.frames.value_or(options.headless && !options.autoplay && options.script.empty()
                                    ? 600
                                    : std::numeric_limits<long>::max());
    rr::BoundedFrontEnd bounded(*frontEnd, frames, &game.application());
    int code = 0;
#ifdef __EMSCRIPTEN__
    if (options.script.empty() && !options.headless) {
        BrowserLoop loop{bounded, game, frontEnd};
        running = &loop;
        // Does not return: the page's animation frames call browserFrame from here on.
        emscripten_set_main_loop_arg(browserFrame, &loop, 0, true);
    }
    if (!options.script.empty()) {
        BrowserLoop loop{bounded, game, frontEnd};
        running = &loop;
        AnimationFrameFrontEnd paced(bounded);
        code = runScript(game, paced, options.script, commands);
        running = nullptr;
    } else
#else
    if (!options.script.empty())
        code = runScript(game, bounded, options.script, commands);
    else
#endif
        code = runFrames(bounded);
    if (!options.screenshot.empty() && !frontEnd->screenshot(options.screenshot)) {
        std::cerr << "ramprush: no screenshot written to " << options.screenshot
                  << (options.headless ? " (there is no window headless)" : "") << std::endl;
        code = 2;
    }
    frontEnd.reset();
    game.shutdown();
    return code;
}
