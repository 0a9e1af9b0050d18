#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rr {

// Reads a whole file that the game was given or ships with (settings, display settings,
// scripts, tracks, the city). Only a regular file is read, and only up to a size limit, so that
// a path naming a directory, a FIFO or a device (/dev/zero) is refused at once instead of
// running as empty, waiting for ever or filling memory.
class TextFile {
  public:
    static constexpr std::size_t kSettingsLimit = 16u << 20; // settings, tracks, the city
    static constexpr std::size_t kScriptLimit = 64u << 20;

    // The file's bytes in text; false with why in error ("is a directory", "permission
    // denied", "is not a regular file", "is larger than 16 MiB", "does not exist").
    static bool read(const std::filesystem::path& file, std::size_t limit, std::string& text,
                     std::string& error);
    // Writes all of `text` to a new file and flushes it to the disk, for a caller that then
    // renames it over the old one (a settings file is never written in place).
    static bool writeSynced(const std::filesystem::path& file, const std::string& text);
    // Where a damaged file is kept: "NAME.damaged", then "-2", "-3" ...: one kept aside is
    // never overwritten.
    static std::filesystem::path asideName(const std::filesystem::path& file);
};

} // namespace rr
