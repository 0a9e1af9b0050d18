#pragma once

#include <filesystem>
#include <string>

namespace rr {

// Where the game keeps and finds its files.
class StorePaths {
  public:
    // --store, else $XDG_DATA_HOME/ramprush/progress.db, else ~/.local/share/ramprush/.
    static std::filesystem::path progressStore(const std::string& overridePath);
    // --config, else the shipped data/config.json.
    static std::filesystem::path settingsFile(const std::string& overridePath);
    // A file the game ships with in its data folder (the demo's script, say).
    static std::filesystem::path dataFile(const std::string& name);
};

} // namespace rr
