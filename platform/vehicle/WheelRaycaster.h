#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace rr {

// The rays under a car's wheels. They land on level geometry and ordinary bodies only: never
// on the car itself, another car or a trigger volume (a wheel resting on a trigger pad would
// otherwise carry the car on it).
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world(world), chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    btDynamicsWorld& world;
    const btCollisionObject& chassis;
};

} // namespace rr
