#pragma once

#include "content/Track.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

// Reads one track file and checks every field, so that a broken track stops the game at start-up
// with a line that names the file, the piece (counted from 1) and the field, instead of a car
// falling through a hole in the middle of a race.
//
//     { "name": "Sky Loop", "width": 8, "sky": "day", "road": "#505560", "side": "#1E73D9",
//       "pieces": [ { "type": "straight", "length": 40, "checkpoint": true }, ... ] }
//
// Throws TrackError.
class TrackReader {
  public:
    static Track parse(std::string_view text, const std::string& file);
    static Track read(const std::filesystem::path& file);
};

} // namespace rr
