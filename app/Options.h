#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr {

// The command line. parse() never exits: it reports what it found and the caller decides.
struct Options {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    bool version = false;
    std::string script;       // "-" for standard input
    std::string storePath;    // empty: the user's data folder
    std::string configPath;   // empty: the shipped data/config.json
    std::string controlsPath; // empty: beside the display settings, or none headless
    std::string logLevel = "warn";
    std::string screenshot; // write the last frame to this PNG and exit
    std::uint64_t seed = 1;
    std::optional<long> frames;
    std::string error; // set when the command line is wrong

    static Options parse(const std::vector<std::string>& args);
    static std::string usage();
    static std::string versionLine(); // "Ramp Rush 1.2.3" and a newline
};

} // namespace rr
