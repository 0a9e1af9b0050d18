#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace rr {

class SceneObject;

// The race view, on the object with the race Camera (and usually a FollowCamera): it widens
// the field of view with the car's speed, so that speed shows. The race intro switches the
// Camera component off and on; this keeps working on whatever the camera shows.
class RaceCamera : public Component {
  public:
    Ref<SceneObject> target; // null: the player's car
    float baseFieldOfView = 60.0f;
    float extraAtSpeed = 12.0f; // degrees more at fullSpeed and above
    float fullSpeed = 200.0f;   // km/h
    float rate = 3.0f;          // how fast the view follows the speed, per second

    // The field of view this speed asks for.
    float fieldOfViewAt(float kmh) const;

    void onStart() override;
    void onLateFrame() override;
};

} // namespace rr
