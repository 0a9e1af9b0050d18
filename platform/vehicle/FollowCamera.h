#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

#include <glm/glm.hpp>

namespace rr {

class SceneObject;

// Keeps its object (the race camera) behind and above a car, looking at it, and follows it
// smoothly. `distance` is read every frame, so the nitro pulls the camera back by raising it
// a little each frame and lets it come in again by lowering it. A car that the camera starts
// following brings its own distance and height (its VehicleSetup's camera values).
class FollowCamera : public Component {
  public:
    Ref<SceneObject> target; // null: the player's car
    float distance = 6.0f;   // behind the car, metres
    float height = 2.2f;     // above the car's origin
    float lookHeight = 0.8f; // the point looked at, above the car's origin
    float followRate = 8.0f; // how fast the camera eases into its place by the car, per second
    float turnRate = 4.0f;   // how fast it swings round behind the car, per second

    // Jumps straight to its place behind the target (at the start, or after a respawn).
    void snap();

    void onLateFrame() override;

  private:
    SceneObject* follow();
    glm::vec3 place(const SceneObject& car) const;
    void look(const SceneObject& car);

    Ref<SceneObject> followed;
    glm::vec3 offset{0.0f}; // from the car to the camera
    float heading = 0.0f;   // radians about the vertical, the way the camera looks
};

} // namespace rr
