// What the real game's frames cost in its window: the game runs a script (its own scenes, its
// own window front end, Mesa's software GL under SDL's offscreen driver on a machine without a
// screen) and every frame is timed from the start of the frame to the end of its drawing
// (glFinish, as a display's vsync would wait). Prints, per scene, the number of frames, the
// median, the 5th and 95th percentiles and the worst frame; the frame that builds a scene is
// counted apart ("loads"), since it is a load, not a frame of play.
//
//   bench_window [--quality 0|1|2] [--csv FILE] --script FILE [the game's options...]
//
// --quality is the garage's stored choice (first run: 1), applied before the first frame.
// SDL_VIDEODRIVER defaults to offscreen; LP_NUM_THREADS sets how many threads Mesa draws with.

#include "app/BoundedFrontEnd.h"
#include "app/FrontEnd.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "app/WindowFrontEnd.h"
#include "bench/support/Spread.h"
#include "garage/QualityLevels.h"
#include "platform/app/Log.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/store/KeyValueStore.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    std::string scene;
    bool load = false;
    double ms = 0.0;
};

// Times every frame of the front end it wraps, and notes the scene the frame ended in.
class TimedFrontEnd : public rr::FrontEnd {
  public:
    TimedFrontEnd(rr::FrontEnd& inner, rr::Runtime& runtime) : inner(inner), runtime(runtime) {}

    bool frame(float seconds) override {
        const bool pending = runtime.sceneLoadPending();
        const std::string before = runtime.activeScene().name();
        const auto begin = std::chrono::steady_clock::now();
        const bool open = inner.frame(seconds);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        const std::string& after = runtime.activeScene().name();
        const bool loaded = after != before || (pending && !runtime.sceneLoadPending());
        samples.push_back(
            {after, loaded, std::chrono::duration<double, std::milli>(end - begin).count()});
        return open;
    }
    float naturalFrameSeconds() const override { return inner.naturalFrameSeconds(); }
    bool screenshot(const std::string& pngPath) override { return inner.screenshot(pngPath); }

    std::vector<Sample> samples;

  private:
    rr::FrontEnd& inner;
    rr::Runtime& runtime;
};

struct Arguments {
    int quality = -1; // the game's own choice
    std::string csv;
    std::vector<std::string> game;
    bool ok = true;
};

Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--quality" && hasValue)
            a.quality = std::atoi(argv[++i]);
        else if (word == "--csv" && hasValue)
            a.csv = argv[++i];
        else
            a.game.push_back(word);
    }
    a.ok = a.quality >= -1 && a.quality <= rr::QualityLevels::highest;
    return a;
}

bool readCommands(const std::string& path, std::vector<rr::ScriptCommand>& commands) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "bench_window: cannot read the script " << path << std::endl;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = rr::ScriptParser(rr::ScriptDriver::commands()).parse(text.str(), path);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << std::endl;
        return false;
    }
    commands = std::move(parsed.commands);
    return true;
}

void applyQuality(rr::Game& game, int stored) {
    if (stored < 0)
        return;
    game.store().setInt("Quality", stored);
    game.store().commit();
    if (auto* quality = game.runtime().service<rr::GraphicsQuality>())
        quality->setLevel(rr::QualityLevels::engineLevel(stored));
}

void printTable(const std::vector<Sample>& samples, int quality) {
    std::map<std::string, std::vector<double>> frames;
    std::map<std::string, std::vector<double>> loads;
    std::vector<std::string> order;
    for (const Sample& s : samples) {
        if (!frames.count(s.scene) && !loads.count(s.scene))
            order.push_back(s.scene);
        (s.load ? loads : frames)[s.scene].push_back(s.ms);
    }
    for (const std::string& scene : order) {
        const rr::bench::Spread f = rr::bench::Spread::of(frames[scene]);
        const rr::bench::Spread l = rr::bench::Spread::of(loads[scene]);
        int over = 0;
        for (double ms : frames[scene])
            over += ms > 50.0;
        std::printf("window-frames scene=%s quality=%d frames=%d median_ms=%.2f p5_ms=%.2f "
                    "p95_ms=%.2f max_ms=%.2f over50=%d loads=%d load_max_ms=%.2f\n",
                    scene.c_str(), quality, f.count, f.median, f.p5, f.p95, f.max, over, l.count,
                    l.max);
    }
}

// The memory the run holds at its end and the most it took (the kernel's high-water mark), in
// the script driver's words.
void printMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long rss = 0;
    long peak = 0;
    while (std::getline(status, line)) {
        std::istringstream words(line);
        std::string name;
        long kb = 0;
        words >> name >> kb;
        if (name == "VmRSS:")
            rss = kb;
        else if (name == "VmHWM:")
            peak = kb;
    }
    std::printf("memory: rss %ld kB, peak %ld kB\n", rss, peak);
}

void writeCsv(const std::string& path, const std::vector<Sample>& samples) {
    std::ofstream out(path);
    out << "frame,scene,load,ms\n";
    for (std::size_t i = 0; i < samples.size(); ++i)
        out << i << "," << samples[i].scene << "," << samples[i].load << "," << samples[i].ms
            << "\n";
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const Arguments args = parseArguments(argc, argv);
    rr::Options options = rr::Options::parse(args.game);
    if (!args.ok || !options.error.empty() || options.script.empty() || options.headless) {
        std::cerr << "usage: bench_window [--quality 0|1|2] [--csv FILE] --script FILE "
                     "[--store PATH] [--config PATH] [--seed N] [--log-level L]\n"
                  << options.error << std::endl;
        return 2;
    }
    rr::LogLevel level = rr::LogLevel::Warn;
    rr::Log::parseLevel(options.logLevel, level);
    rr::Log::setLevel(level);
    std::vector<rr::ScriptCommand> commands;
    if (!readCommands(options.script, commands))
        return 2;

    rr::Game game(options);
    if (auto code = game.start(std::cerr, std::cerr))
        return *code;
    applyQuality(game, args.quality);
    std::string error;
    std::unique_ptr<rr::FrontEnd> window = rr::WindowFrontEnd::open(game.runtime(), error);
    if (!window) {
        std::cerr << "bench_window: " << error << std::endl;
        return 2;
    }
    // Frames as fast as they can be drawn, not at a display's pace.
    SDL_GL_SetSwapInterval(0);
    std::printf("gl: renderer=%s version=%s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    TimedFrontEnd timed(*window, game.runtime());
    rr::BoundedFrontEnd bounded(timed, options.frames.value_or(std::numeric_limits<long>::max()),
                                &game.application());
    rr::ScriptDriver driver(game.runtime(), game.store(), bounded, game.adControls(), std::cerr);
    const int code = driver.run(commands, options.script);
    window.reset();
    game.shutdown();
    printTable(timed.samples, args.quality < 0 ? 1 : args.quality);
    printMemory();
    if (!args.csv.empty())
        writeCsv(args.csv, timed.samples);
    return code;
}
