#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

#include <glm/glm.hpp>

namespace rr {

class SceneObject;

// Keeps its object (the race camera) behind and above a car and follows it smoothly: it swings
// round behind the car's heading with a short lag, looks a little ahead of the car and into
// the bend it is turning through, rises as the car tips over a crest, and is pulled in front
// of a wall or the road that would come between it and the car. `distance` is read every
// frame, so the nitro pulls the camera back by raising it a little each frame and lets it come
// in again by lowering it. A car that the camera starts following brings its own distance and
// height (its VehicleSetup's camera values). A negative distance puts the camera in front of
// the car looking back at it (the mirror); it then looks straight at the car.
class FollowCamera : public Component {
  public:
    Ref<SceneObject> target; // null: the player's car
    float distance = 6.0f;   // behind the car, metres
    float height = 2.2f;     // above the car's origin
    float lookHeight = 0.8f; // the point looked at, above the car's origin
    float followRate = 8.0f; // how fast the camera eases into its place by the car, per second
    float turnRate = 7.0f;   // how fast it swings round behind the car, per second
    float lookAhead = 3.0f;  // metres ahead of the car that the camera looks at
    float bendLead = 0.35f;  // seconds of the car's turning that the look runs ahead into a bend
    // Metres higher per metre of distance for each unit the car's nose points down.
    float crestRise = 1.5f;
    float clearance = 0.35f; // the camera keeps this far from walls and the road

    // Jumps straight to its place behind the target (at the start, or after a respawn).
    void snap();

    void onLateFrame() override;

  private:
    SceneObject* follow();
    float riseFor(const SceneObject& car) const;
    glm::vec3 offset() const;
    glm::vec3 pivot(const SceneObject& car) const;
    float openReach(const glm::vec3& from, const glm::vec3& to);
    void look(const SceneObject& car);
    void trackTurning(const SceneObject& car, float seconds);

    Ref<SceneObject> followed;
    float heading = 0.0f; // radians about the vertical, the way the camera looks
    float back = 6.0f;    // the distance and height it has eased to
    float up = 2.2f;
    float noseWas = 0.0f; // the car's heading at the last frame
    float yawRate = 0.0f; // the car's turning, radians per second, smoothed
    float reach = 1.0f;   // share of the way out to its place that the camera may go
};

} // namespace rr
