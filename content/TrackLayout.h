#pragma once

#include "content/Track.h"
#include "platform/vehicle/DrivingLine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace rr {

// Where everything of a track lies, worked out from its chain of pieces: the road as runs of
// cross-sections (a gap ends one run and starts the next), the zones, the hurdles, the spawn
// point, the finish camera's place and the centre line that the autopilot drives. Pure
// geometry, so the builder only turns it into objects.
//
// The road starts at the origin heading +z with a short start pad before the first piece; after
// the last piece come the finish line and a run-out long enough to stop on.
struct TrackLayout {
    static constexpr float startPad = 12.0f;
    static constexpr float runOut = 130.0f;
    // The car's origin rides about this high over the road (its body's middle); the driving
    // line runs at this height.
    static constexpr float carHeight = 0.7f;
    // A car is put down this high over the road at the spawn point, above the rest height of
    // the tallest car so that it drops onto its wheels rather than into the road.
    static constexpr float spawnHeight = 1.0f;

    // A cross-section of the road: its middle on the surface, its heading (radians about +y,
    // 0 along +z, growing to the right), how far it leans (positive: the right edge lower), its
    // width and its distance along the centre line.
    struct Section {
        glm::vec3 middle{0.0f};
        float heading = 0.0f;
        float bank = 0.0f;
        float width = 8.0f;
        float distance = 0.0f;
        glm::vec3 right() const;
        // Across the road surface, towards the right edge.
        glm::vec3 across() const;
    };
    using Run = std::vector<Section>;

    enum class ZoneKind { Checkpoint, Nitro, SpeedUp, SlowDown, Stunt, Finish };
    struct Zone {
        ZoneKind kind;
        Section at;     // the zone's middle, on the road
        glm::vec3 size; // across, up, along
        int piece;      // counted from 1; 0 for the finish
    };
    // A pair of posts just outside the edges whose arms sweep in over the road.
    struct Hurdle {
        Section at;
        float reach; // how far each arm sweeps over its edge
        float speed; // degrees per 1/60 s
        int piece;
    };
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::vector<Run> runs;
    std::vector<Zone> zones;
    std::vector<Hurdle> hurdles;
    Pose spawn;
    Pose finishCamera;
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    DrivingLine line;

    // Where each piece starts along the line (piece 1 first).
    std::vector<float> pieceStarts;

    static TrackLayout of(const Track& track);
    // The piece (counted from 1) at a distance along the line; 0 on the start pad, one past the
    // last piece on the run-out.
    int pieceAt(float distance) const;
    // The distance along the line from the spawn point to the finish line.
    float raceLength() const { return finishDistance - spawnDistance; }

    float spawnDistance = 0.0f;
    float finishDistance = 0.0f;
};

} // namespace rr
