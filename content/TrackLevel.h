#pragma once

#include "content/Track.h"
#include "content/TrackLayout.h"
#include "platform/runtime/Component.h"
#include "platform/vehicle/DrivingLine.h"

#include <memory>
#include <optional>

namespace rr {

// A race scene's entry for one level. It holds only the track until its object is first
// activated; then, at once, it builds the track's meshes, colliders and triggers under its
// object, so a race scene with twenty levels costs only the one that is raced.
class TrackLevel : public Component {
  public:
    explicit TrackLevel(std::shared_ptr<const Track> track);

    const Track& track() const { return *data; }
    const TrackLayout& layout() const;
    // The centre line from the start through the finish to the end of the run-out, with nitro
    // hints before the gaps: what the autopilot follows.
    const DrivingLine& drivingLine() const { return layout().line; }
    bool built() const { return isBuilt; }
    // Builds the track under this object (once).
    void build();

    void onEnable() override;

  private:
    std::shared_ptr<const Track> data;
    mutable std::optional<TrackLayout> laidOut;
    bool isBuilt = false;
};

} // namespace rr
