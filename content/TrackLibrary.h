#pragma once

#include "content/Track.h"
#include "shell/CareerMode.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Runtime;

// Every career track, read and checked once when the game starts: data/tracks/stunt/01.json to
// 20.json for the first career mode, data/tracks/impossible/01.json to 20.json for the second.
// The app provides it to the scenes as a runtime service.
class TrackLibrary {
  public:
    static constexpr int levelsPerMode = 20;

    // Reads all forty files under `folder` (data/tracks). Throws TrackError naming the first
    // bad file, piece and field.
    static TrackLibrary load(const std::filesystem::path& folder);
    // "stunt/01.json" for the first level of the first mode.
    static std::filesystem::path fileOf(TrackMode mode, int level);
    static std::string_view folderOf(TrackMode mode);
    // The tracks of a career mode.
    static TrackMode modeOf(const CareerMode& career);
    // The library the app provides, or null (tests that build no app).
    static const TrackLibrary* of(const Runtime& runtime);

    // Null for a level outside 0..levelsPerMode-1.
    std::shared_ptr<const Track> find(TrackMode mode, int level) const;
    const std::vector<std::shared_ptr<const Track>>& all(TrackMode mode) const;

  private:
    std::array<std::vector<std::shared_ptr<const Track>>, 2> tracks;
};

} // namespace rr
