#pragma once

#include "platform/vehicle/MeshPatch.h"

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <vector>

class btCollisionObject;
class btDynamicsWorld;
class btRaycastVehicle;

namespace rr {

// The rays under a car's wheels. They land on level geometry and ordinary bodies only: never
// on the car itself, another car or a trigger volume (a wheel resting on a trigger pad would
// otherwise carry the car on it).
//
// Bullet casts the wheels' rays one after the other in each vehicle update, when the chassis
// already stands where it is for the tick. So the first ray of an update looks up once what lies
// around all of the car's rays, and each wheel then tests just those objects; on a triangle mesh
// it walks only the patch of the mesh's tree around the car. The hits are the ones a ray through
// the whole world finds.
class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : world(world), chassis(chassis) {}

    // The vehicle whose wheels cast these rays, read for where all its rays go.
    void serve(const btRaycastVehicle& vehicle) { wheels = &vehicle; }
    // Things may have moved since the last update: the next one looks around again.
    void forget() { castsLeft = 0; }

    // One wheel's ray, from Bullet's vehicle update.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;
    // A ray on its own, at any time: it looks through the whole world.
    void* castAlone(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result);

  private:
    struct Hit {
        btScalar fraction = 1.0f;
        btVector3 normal{0, 1, 0};
        const btCollisionObject* object = nullptr;
    };
    struct Along;
    struct Around;

    void lookAround(const btVector3& from, const btVector3& to);
    bool wanted(const btCollisionObject& object, int group) const;
    // The ray's hit on one object, when nearer than `hit`. The box `low`..`high` holds the ray
    // and the others of its update.
    void test(const btCollisionObject& object, const btVector3& from, const btVector3& to,
              const btVector3& low, const btVector3& high, Hit& hit);
    MeshPatch* patchFor(const btCollisionObject& object);
    static void* answer(const Hit& hit, const btVector3& from, const btVector3& to,
                        btVehicleRaycasterResult& result);

    btDynamicsWorld& world;
    const btCollisionObject& chassis;
    const btRaycastVehicle* wheels = nullptr;
    // What lies around the rays of the update under way, and how many of its rays are to come.
    std::vector<const btCollisionObject*> near;
    btVector3 low{0, 0, 0};
    btVector3 high{0, 0, 0};
    int castsLeft = 0;
    std::vector<MeshPatch> patches;
    std::size_t nextPatch = 0;
};

} // namespace rr
