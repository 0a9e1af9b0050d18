#pragma once

namespace rr {

// Something that works inside each physics tick: a vehicle puts its inputs into forces before
// the world steps and reads its wheels back after. Registered with the PhysicsWorld.
class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    virtual void beforePhysicsStep(float seconds) = 0;
    virtual void afterPhysicsStep(float seconds) = 0;
};

} // namespace rr
