#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace rr {

class SceneObject;

// The camera at the finish line: the race puts it in place and switches it on, and from then
// on it stays where it was put and turns to keep the car in view as it rolls past.
class FinishCamera : public Component {
  public:
    Ref<SceneObject> target; // null: the player's car
    float lookHeight = 0.5f; // above the car's origin
    float turnRate = 6.0f;   // how fast it turns after the car, per second

    void onEnable() override;
    void onLateFrame() override;

  private:
    SceneObject* car() const;
    void turnTowards(const SceneObject& car, float share);

    bool aimed = false;
};

} // namespace rr
