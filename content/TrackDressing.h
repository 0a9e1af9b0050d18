#pragma once

#include "content/Track.h"
#include "content/TrackLayout.h"

#include <glm/glm.hpp>

#include <vector>

namespace rr {

class SceneObject;

// What makes a track readable before the car is on it: marker posts along both edges, chevron
// boards on the outside of every bend and before it, warning boards before every gap, hazard
// stripes on ramp faces and on the lip of every jump, and the start arch. All of it is one
// object, "Dressing", with one renderer and no collider: it changes how a track looks and
// nothing of how it drives.
class TrackDressing {
  public:
    // A board beside the road: where it stands (on the road's edge line, at road height), the
    // way the road runs there, which edge (-1 left, +1 right) and the distance along the line.
    struct Sign {
        enum class Kind { Gap, Bend };
        Kind kind;
        glm::vec3 at;
        float heading;
        float side;
        float distance;
        // For a bend, the way it turns (+1 right, -1 left); for a gap, the distance where the
        // gap starts.
        float turn = 0.0f;
        float gapAt = 0.0f;
    };

    // How far before a gap its boards stand, the near one and the far one.
    static constexpr float gapWarningNear = 28.0f;
    static constexpr float gapWarningFar = 60.0f;
    // How far before a bend the first chevron stands.
    static constexpr float bendWarning = 16.0f;

    static std::vector<Sign> signsOf(const Track& track, const TrackLayout& layout);
    static void build(SceneObject& level, const Track& track, const TrackLayout& layout);
};

} // namespace rr
