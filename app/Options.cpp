/*
 * Turns the command-line words into an Options value in one pass from left to right, and supplies
 * the help and version texts. Plain flags set a field, while options with a value also take the
 * word after them. The first mistake ends the pass with a message in error; fields set before it
 * keep their values, so a caller has to look at error first. A repeated option overwrites its
 * earlier value.
 */
#include "app/Options.h"

#include <charconv>

namespace rr {

namespace {
// True only when the whole text is one number that fits T. "12x" reads 12 but stops at the x, so
// ptr is not end and the result is false, although out already holds 12.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::string Options::usage() {
    // The defaults named here are plain text: changing the seed or log level in Options means
    // changing them here too.
    return "Usage: ramprush [options]\n"
           "\n"
           "Ramp Rush, a car stunt-racing game. With a display it opens the game's window;\n"
           "without one it says so and plays the headless demo.\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window, sound or GL, on a fixed 1/60 s frame\n"
           "  --autoplay         play the demo: the autopilot plays a first run by itself\n"
           "  --script FILE      drive the game with a script (FILE or - for standard input)\n"
           "  --store PATH       the progress store file (default: "
           "$XDG_DATA_HOME/ramprush/progress.db)\n"
           "  --config PATH      the settings file (default: the shipped data/config.json)\n"
           "  --controls PATH    the key and pad bindings (default with the window:\n"
           "                     $XDG_CONFIG_HOME/ramprush/controls.json; headless: this run "
           "only)\n"
           "  --seed N           seed of the game's random numbers (default 1)\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  in the window: write the last frame to a PNG file and exit\n"
           "  --log-level LEVEL  debug, info, warn (default), error or off\n"
           "  --version          show the game's version\n"
           "  --help             show this help\n";
}

std::string Options::versionLine() {
    return std::string("Ramp Rush ") + RR_VERSION + "\n";
}

Options Options::parse(const std::vector<std::string>& args) {
    Options o;
    // Moves the caller's index onto the value, so the loop does not read it again as an option:
    // for "--seed 7", i goes from 0 to 1 here and the loop steps on to 2. The next word is taken
    // whatever it looks like, which lets "--script -" through.
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            o.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (const std::string* v = value(i, a))
                o.script = *v;
        } else if (a == "--store") {
            if (const std::string* v = value(i, a))
                o.storePath = *v;
        } else if (a == "--config") {
            if (const std::string* v = value(i, a))
                o.configPath = *v;
        } else if (a == "--controls") {
            if (const std::string* v = value(i, a))
                o.controlsPath = *v;
        } else if (a == "--screenshot") {
            if (const std::string* v = value(i, a))
                o.screenshot = *v;
        } else if (a == "--log-level") {
            if (const std::string* v = value(i, a))
                o.logLevel = *v;
        } else if (a == "--seed") {
            if (const std::string* v = value(i, a); v && !parseNumber(*v, o.seed))
                o.error = "--seed needs a whole number, not \"" + *v + "\"";
        } else if (a == "--frames") {
            // Parsed into a local so that frames stays empty unless the number is good; an
            // explicit 0 therefore differs from no limit given.
            long n = 0;
            if (const std::string* v = value(i, a)) {
                if (!parseNumber(*v, n) || n < 0)
                    o.error = "--frames needs a whole number of 0 or more, not \"" + *v + "\"";
                else
                    o.frames = n;
            }
        } else {
            o.error = "unknown option \"" + a + "\"";
        }
    }
    return o;
}

} // namespace rr
