/*
 * Works out where the progress store, the settings and the shipped files lie. It only builds
 * paths: nothing here creates a folder or checks that a file exists.
 */
#include "app/StorePaths.h"

#include <cstdlib>

#ifndef RR_DATA_DIR
// Used when the build sets no folder; being relative, it depends on the working directory.
#define RR_DATA_DIR "data"
#endif

namespace rr {

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, so callers test for both cases at once.
    return value ? std::string(value) : std::string();
}
} // namespace

std::filesystem::path StorePaths::progressStore(const std::string& overridePath) {
    if (!overridePath.empty())
        return overridePath;
    // An XDG path must be absolute to count; a relative one is ignored, as the standard says.
    std::filesystem::path base = environment("XDG_DATA_HOME");
    if (base.empty() || base.is_relative()) {
        const std::string home = environment("HOME");
        // Without HOME the store lands under .local/share in the working directory.
        base = home.empty() ? std::filesystem::path(".") : std::filesystem::path(home);
        base /= ".local/share";
    }
    return base / "ramprush" / "progress.db";
}

std::filesystem::path StorePaths::dataFile(const std::string& name) {
    return std::filesystem::path(RR_DATA_DIR) / name;
}

std::filesystem::path StorePaths::settingsFile(const std::string& overridePath) {
    if (!overridePath.empty())
        return overridePath;
    return std::filesystem::path(RR_DATA_DIR) / "config.json";
}

} // namespace rr
