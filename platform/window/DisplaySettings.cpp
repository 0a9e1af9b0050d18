/*
 * Finds, checks, reads and writes the JSON file that holds the window's settings. load takes a
 * document whole or not at all: the fields are checked before the first is copied out. It accepts
 * sides up to maxSide, so fitting them to the desktop is a separate step, fittedTo, which returns
 * a changed copy and leaves the original alone. save writes the same four fields that load looks
 * for.
 */
#include "platform/window/DisplaySettings.h"

#include "platform/app/Log.h"
#include "platform/app/TextFile.h"
#include "platform/ui/DisplayChoices.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rr {

namespace fs = std::filesystem;

namespace {
// Compared as long long, so a number too big for int is refused here and not cut down first; the
// later get<int> relies on this. A side written as 1280.0 is no integer to the parser and fails.
bool usableSide(const nlohmann::json& v) {
    if (!v.is_number_integer())
        return false;
    const auto side = v.get<long long>();
    return side >= DisplaySettings::minSide && side <= DisplaySettings::maxSide;
}

bool usableTextSize(const nlohmann::json& doc) {
    if (!doc.contains("textSize"))
        return true;
    const nlohmann::json& v = doc["textSize"];
    if (!v.is_number_integer())
        return false;
    const auto& sizes = DisplayChoices::textPercents;
    return std::find(sizes.begin(), sizes.end(), v.get<long long>()) != sizes.end();
}

} // namespace

// A relative XDG_CONFIG_HOME is passed over in favour of HOME, so the file's place does not depend
// on the working directory.
fs::path DisplaySettings::defaultFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return fs::path(config) / "ramprush" / "display.json";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "ramprush" / "display.json";
    return {};
}

DisplaySettings DisplaySettings::fittedTo(int usableWidth, int usableHeight) const {
    auto fit = [](int side, int usable) {
        // A side of 1280 with 1000 usable becomes 1000; with 0 usable only saneMaxSide limits it.
        // With 100 usable the upper bound is raised to 180, because std::clamp needs its low bound
        // no higher than its high one.
        const int most = usable > 0 ? std::min(usable, saneMaxSide) : saneMaxSide;
        return std::clamp(side, minSide, std::max(minSide, most));
    };
    DisplaySettings out = *this;
    out.width = fit(width, usableWidth);
    out.height = fit(height, usableHeight);
    return out;
}

std::optional<DisplaySettings> DisplaySettings::load(const fs::path& file, bool keepAside) {
    if (file.empty())
        return std::nullopt;
    std::string text, error;
    if (!TextFile::read(file, TextFile::kSettingsLimit, text, error)) {
        // None yet is the usual first run; anything else is worth a line.
        if (error != "does not exist")
            Log::warn(file.string(), ": the display settings file ", error,
                      "; using the default window");
        return std::nullopt;
    }
    // With exceptions off, text that is not JSON comes back as a discarded value, tested first
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Order matters: the contains tests come before the lookups, since operator[] on a const
    // document must not be given a missing key.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("width") ||
        !doc.contains("height") || !doc.contains("fullscreen") || !usableSide(doc["width"]) ||
        !usableSide(doc["height"]) || !doc["fullscreen"].is_boolean() || !usableTextSize(doc)) {
        std::error_code ec;
        const fs::path aside = keepAside ? TextFile::asideName(file) : fs::path();
        if (keepAside)
            fs::rename(file, aside, ec);
        if (keepAside && !ec)
            Log::warn(file.string(), ": not a usable display setting; kept as ", aside.string(),
                      " and using the default window");
        else
            Log::warn(file.string(), ": not a usable display setting; using the default window");
        return std::nullopt;
    }
    DisplaySettings s;
    s.width = doc["width"].get<int>();
    s.height = doc["height"].get<int>();
    s.fullscreen = doc["fullscreen"].get<bool>();
    if (doc.contains("textSize"))
        s.textPercent = doc["textSize"].get<int>();
    return s;
}

bool DisplaySettings::save(const fs::path& file) const {
    if (file.empty())
        return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const nlohmann::json doc = {{"width", width},
                                {"height", height},
                                {"fullscreen", fullscreen},
                                {"textSize", textPercent}};
    // The process id keeps two running games from writing the same temporary file. It sits in the
    // target's directory because a rename cannot cross file systems.
    const fs::path temporary = file.string() + ".tmp" + std::to_string(::getpid());
    if (!TextFile::writeSynced(temporary, doc.dump(2) + "\n") ||
        std::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::warn("cannot remember the window in ", file.string(), ": ", std::strerror(errno));
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace rr
