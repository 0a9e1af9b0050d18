#pragma once

#include <filesystem>
#include <optional>

namespace rr {

// The window's size and full-screen choice, remembered between runs in
// $XDG_CONFIG_HOME/ramprush/display.json (~/.config/ramprush/ without XDG_CONFIG_HOME). Kept
// apart from the progress store: it belongs to the machine, not to the player's progress.
struct DisplaySettings {
    static constexpr int minSide = 320;
    static constexpr int maxSide = 16384;
    // No window opens larger than this, whatever the file says: an 8K screen's side.
    static constexpr int saneMaxSide = 7680;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    bool operator==(const DisplaySettings&) const = default;

    // The windowed size held to the desktop's usable area (0 when it is not known) and to
    // saneMaxSide, never below minSide: a remembered 16384 x 16384 must not open a window of
    // gigabytes that draws at a frame a second.
    DisplaySettings fittedTo(int usableWidth, int usableHeight) const;

    // Where the file lives; empty when neither XDG_CONFIG_HOME nor HOME says.
    static std::filesystem::path defaultFile();
    // The settings in `file`; nullopt when there is none, or (after one log line) when it
    // cannot be used: not JSON, a field missing or of the wrong type, a size out of range.
    static std::optional<DisplaySettings> load(const std::filesystem::path& file);
    // Writes a temporary file beside `file` and renames it into place, so a crash mid-write
    // never leaves a half-written file. False, with a log line, when it cannot.
    bool save(const std::filesystem::path& file) const;
};

} // namespace rr
