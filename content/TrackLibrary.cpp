/*
 * Loads the career's tracks into two lists, one for each mode, and hands them out as shared
 * pointers to const tracks. Files are read in level order, so a track's index in its list is its
 * level counted from 0. Loading and lookup pick the list through the same mode-to-index mapping,
 * so they cannot disagree.
 */
#include "content/TrackLibrary.h"

#include "content/TrackReader.h"
#include "platform/runtime/Runtime.h"

#include <string>

namespace rr {

namespace {
std::size_t slot(TrackMode mode) {
    return mode == TrackMode::Stunt ? 0 : 1;
}
} // namespace

TrackLibrary TrackLibrary::load(const std::filesystem::path& folder) {
    TrackLibrary library;
    for (TrackMode mode : {TrackMode::Stunt, TrackMode::Impossible})
        for (int level = 0; level < levelsPerMode; ++level)
            library.tracks[slot(mode)].push_back(
                std::make_shared<const Track>(TrackReader::read(folder / fileOf(mode, level))));
    return library;
}

std::filesystem::path TrackLibrary::fileOf(TrackMode mode, int level) {
    // File numbers start at 1 and have two digits: level 0 gives 01.json, level 9 gives 10.json.
    const int number = level + 1;
    const std::string name = (number < 10 ? "0" : "") + std::to_string(number) + ".json";
    return std::filesystem::path(folderOf(mode)) / name;
}

std::string_view TrackLibrary::folderOf(TrackMode mode) {
    return (mode == TrackMode::Stunt ? CareerMode::first() : CareerMode::second()).tracks;
}

TrackMode TrackLibrary::modeOf(const CareerMode& career) {
    // Compares addresses, so an equal copy of the second mode would still count as Stunt.
    return &career == &CareerMode::second() ? TrackMode::Impossible : TrackMode::Stunt;
}

const TrackLibrary* TrackLibrary::of(const Runtime& runtime) {
    return runtime.service<TrackLibrary>();
}

std::shared_ptr<const Track> TrackLibrary::find(TrackMode mode, int level) const {
    const auto& set = tracks[slot(mode)];
    if (level < 0 || static_cast<std::size_t>(level) >= set.size())
        return nullptr;
    return set[static_cast<std::size_t>(level)];
}

const std::vector<std::shared_ptr<const Track>>& TrackLibrary::all(TrackMode mode) const {
    return tracks[slot(mode)];
}

} // namespace rr
