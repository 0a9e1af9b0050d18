#include "platform/vehicle/WheelRaycaster.h"

#include "platform/physics/PhysicsLayer.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// The hit nearest to the ray's start, as a fraction of its length.
struct Hit {
    btScalar fraction = 1.0f;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
};

// A ray against a box, worked out exactly. Bullet's general convex ray test loses accuracy
// with the size of the shape: under a wheel on a ground box a few hundred metres long it is
// off by centimetres, and then the suspension shakes.
bool rayBox(const btVector3& from, const btVector3& to, const btCollisionObject& object,
            const btBoxShape& box, Hit& hit) {
    const btTransform& pose = object.getWorldTransform();
    const btVector3 start = pose.invXform(from);
    const btVector3 dir = pose.invXform(to) - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int face = -1;
    btScalar faceSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-9f) {
            if (start[axis] < -half[axis] || start[axis] > half[axis])
                return false;
            continue;
        }
        btScalar near = (-half[axis] - start[axis]) / dir[axis];
        btScalar far = (half[axis] - start[axis]) / dir[axis];
        if (near > far)
            std::swap(near, far);
        if (near > enter) {
            enter = near;
            face = axis;
            faceSign = dir[axis] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    // A ray that starts inside the box is not a hit, as with any other shape.
    if (face < 0 || enter >= hit.fraction)
        return false;
    btVector3 local(0, 0, 0);
    local[face] = faceSign;
    hit = {enter, pose.getBasis() * local, &object};
    return true;
}

struct GroundRay : btBroadphaseRayCallback {
    GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : from(from), to(to), self(self) {
        btVector3 dir = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = dir[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const int wanted = layerGroup(PhysicsLayer::World) | layerGroup(PhysicsLayer::Body);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self || !object->hasContactResponse() ||
            (proxy->m_collisionFilterGroup & wanted) == 0)
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            rayBox(from, to, *object, *static_cast<const btBoxShape*>(shape), hit);
            return true;
        }
        btCollisionWorld::ClosestRayResultCallback single(from, to);
        single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btTransform start;
        start.setIdentity();
        start.setOrigin(from);
        btTransform end;
        end.setIdentity();
        end.setOrigin(to);
        btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), shape,
                                        object->getWorldTransform(), single);
        if (single.hasHit() && single.m_closestHitFraction < hit.fraction)
            hit = {single.m_closestHitFraction, single.m_hitNormalWorld.normalized(), object};
        return true;
    }

    btVector3 from;
    btVector3 to;
    const btCollisionObject& self;
    Hit hit;
};
} // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    GroundRay ray(from, to, chassis);
    world.getBroadphase()->rayTest(from, to, ray);
    if (!ray.hit.object)
        return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.hit.fraction);
    result.m_hitNormalInWorld = ray.hit.normal;
    result.m_distFraction = ray.hit.fraction;
    return const_cast<btCollisionObject*>(ray.hit.object);
}

} // namespace rr
