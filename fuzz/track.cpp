// The track reader on any text: it either throws the one-line TrackError or gives a track that
// keeps the rules a race relies on, and that lays out into finite geometry the autopilot can
// follow from the spawn point to the finish.

#include "content/Track.h"
#include "FuzzCheck.h"
#include "content/TrackError.h"
#include "content/TrackLayout.h"
#include "content/TrackReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
using rr::fuzzCheck;
using rr::Track;
using rr::TrackLayout;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void checkTrack(const Track& track) {
    fuzzCheck(!track.name.empty(), "a track has a name");
    fuzzCheck(!track.pieces.empty() && track.pieces.size() <= 200, "1 to 200 pieces");
    fuzzCheck(track.width >= 4.0f && track.width <= 20.0f, "a width from 4 to 20 m");
    fuzzCheck(track.nitroCount() <= 20, "at most 20 nitro pickups");
    fuzzCheck(track.pieces.front().kind != rr::TrackPiece::Kind::Gap &&
                  track.pieces.back().kind != rr::TrackPiece::Kind::Gap,
              "road before the first gap and after the last");
}

void checkLayout(const Track& track) {
    const TrackLayout layout = TrackLayout::of(track);
    fuzzCheck(layout.pieceStarts.size() == track.pieces.size(), "every piece starts somewhere");
    float previous = 0.0f;
    for (const float start : layout.pieceStarts) {
        fuzzCheck(std::isfinite(start) && start >= previous, "pieces start in order");
        previous = start;
    }
    fuzzCheck(std::isfinite(layout.raceLength()) && layout.raceLength() > 0.0f,
              "the finish lies ahead of the spawn point");
    fuzzCheck(!layout.line.empty() && std::isfinite(layout.line.length()),
              "a driving line to follow");
    for (const auto& point : layout.line.points())
        fuzzCheck(finite(point.position), "the driving line is finite");
    for (const auto& run : layout.runs)
        for (const auto& section : run)
            fuzzCheck(finite(section.middle) && std::isfinite(section.heading),
                      "the road is finite");
    fuzzCheck(finite(layout.spawn.position) && finite(layout.low) && finite(layout.high),
              "the spawn point and the bounds are finite");
    fuzzCheck(layout.pieceAt(layout.spawnDistance) == 0, "the car spawns on the start pad");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Track track = rr::TrackReader::parse(text, "fuzz.json");
        checkTrack(track);
        checkLayout(track);
    } catch (const rr::TrackError&) {
        // The one line start-up prints: the reader's expected answer to a bad file.
    }
    return 0;
}
