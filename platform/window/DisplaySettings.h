#pragma once

#include <filesystem>
#include <optional>

namespace rr {

// The window's size, full-screen choice and text size, remembered between runs in
// $XDG_CONFIG_HOME/ramprush/display.json (~/.config/ramprush/ without XDG_CONFIG_HOME). Kept
// apart from the progress store: it belongs to the machine, not to the player's progress.
struct DisplaySettings {
    // The window's smallest height (its width stops at 320).
    static constexpr int minSide = 180;
    static constexpr int maxSide = 16384;
    // No window opens larger than this, whatever the file says: an 8K screen's side.
    static constexpr int saneMaxSide = 7680;

    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int textPercent = 100; // one of DisplayChoices::textPercents

    bool operator==(const DisplaySettings&) const = default;

    // The windowed size held to the desktop's usable area (0 when it is not known) and to
    // saneMaxSide, never below minSide: a remembered 16384 x 16384 must not open a window of
    // gigabytes that draws at a frame a second.
    DisplaySettings fittedTo(int usableWidth, int usableHeight) const;

    // Where the file lives; empty when neither XDG_CONFIG_HOME nor HOME says.
    static std::filesystem::path defaultFile();
    // The settings in `file`; nullopt when there is none, or (after one log line) when it
    // cannot be used: not JSON, a field missing or of the wrong type, a size out of range. A
    // file from before the text size had a choice reads as 100 percent. `keepAside` moves an
    // unusable file to "<file>.damaged" (the one line says so), for the player to look at.
    static std::optional<DisplaySettings> load(const std::filesystem::path& file,
                                               bool keepAside = false);
    // Writes a temporary file beside `file` and renames it into place, so a crash mid-write
    // never leaves a half-written file. False, with a log line, when it cannot.
    bool save(const std::filesystem::path& file) const;
};

} // namespace rr
