/*
 * Answers the wheel rays of Bullet's raycast vehicle with the nearest hit on the world and body
 * layers, leaving out the car's own chassis. The first cast of an update gathers the objects
 * around all the wheels with one broadphase query, and the casts after it test that list until the
 * count of wheels is used up. Boxes are tested exactly, suitable triangle meshes through a small
 * set of kept patches, and other shapes by Bullet's own ray test. All of them narrow one shared
 * hit, so a farther object never replaces a nearer one.
 */
#include "platform/vehicle/WheelRaycaster.h"

#include "platform/physics/PhysicsLayer.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// The mesh patches a car keeps: the road, and a few more where meshes meet.
constexpr std::size_t patchesKept = 4;
// How far the box of an update's rays reaches beyond them, against rounding.
constexpr btScalar slack = 0.05f;

// A ray against a box, worked out exactly. Bullet's general convex ray test loses accuracy
// with the size of the shape: under a wheel on a ground box a few hundred metres long it is
// off by centimetres, and then the suspension shakes.
template <class Hit>
bool rayBox(const btVector3& from, const btVector3& to, const btCollisionObject& object,
            const btBoxShape& box, Hit& hit) {
    // Works in the box's own space, where each axis narrows the part of the ray between enter and
    // leave. A ray from y = 1 to y = -1 against a half height of 0.5 gives 0.75 and 0.25, swapped
    // to near 0.25 and far 0.75: it hits at 0.25 on the upper face.
    const btTransform& pose = object.getWorldTransform();
    const btVector3 start = pose.invXform(from);
    const btVector3 dir = pose.invXform(to) - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int face = -1;
    btScalar faceSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces cannot be divided by its direction; it either lies
        // between them all the way or misses the box.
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
            // The face entered looks against the ray, so a ray going down gets a normal pointing
            // up.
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
    // Only the rotation is applied to the normal; it is a direction, and the box's position must
    // not shift it.
    hit = {enter, pose.getBasis() * local, &object};
    return true;
}

bool overlaps(const btVector3& lowA, const btVector3& highA, const btVector3& lowB,
              const btVector3& highB) {
    // Boxes that merely touch count as overlapping, so a ray ending exactly on an object's bounds
    // is still tested.
    for (int axis = 0; axis < 3; ++axis)
        if (lowA[axis] > highB[axis] || highA[axis] < lowB[axis])
            return false;
    return true;
}

bool within(const btVector3& from, const btVector3& to, const btVector3& low,
            const btVector3& high) {
    btVector3 rayLow = from, rayHigh = from;
    rayLow.setMin(to);
    rayHigh.setMax(to);
    for (int axis = 0; axis < 3; ++axis)
        if (rayLow[axis] < low[axis] || rayHigh[axis] > high[axis])
            return false;
    return true;
}
} // namespace

// A ray through the broadphase: every object whose bounds it crosses.
struct WheelRaycaster::Along : btBroadphaseRayCallback {
    Along(WheelRaycaster& caster, const btVector3& from, const btVector3& to)
        : caster(caster), from(from), to(to) {
        // Bullet's broadphase ray test reads the inverse direction, the signs and the length from
        // the callback, so they must be set before rayTest. A zero component gets a very large
        // inverse instead of a division by zero. With a unit direction, m_lambda_max is the ray's
        // length.
        btVector3 dir = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = dir[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
        low = from;
        high = from;
        low.setMin(to);
        high.setMax(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (caster.wanted(*object, proxy->m_collisionFilterGroup))
            caster.test(*object, from, to, low, high, hit);
        return true;
    }

    WheelRaycaster& caster;
    btVector3 from;
    btVector3 to;
    btVector3 low;
    btVector3 high;
    Hit hit;
};

// Every object whose bounds meet the box of an update's rays.
struct WheelRaycaster::Around : btBroadphaseAabbCallback {
    explicit Around(WheelRaycaster& caster) : caster(caster) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (caster.wanted(*object, proxy->m_collisionFilterGroup))
            caster.near.push_back(object);
        return true;
    }

    WheelRaycaster& caster;
};

bool WheelRaycaster::wanted(const btCollisionObject& object, int group) const {
    // The wheel mounts sit inside the body, so its own chassis would get in the way of the rays.
    // Objects without contact response, such as triggers, must not carry a wheel.
    const int landOn = layerGroup(PhysicsLayer::World) | layerGroup(PhysicsLayer::Body);
    return &object != &chassis && object.hasContactResponse() && (group & landOn) != 0;
}

void WheelRaycaster::test(const btCollisionObject& object, const btVector3& from,
                          const btVector3& to, const btVector3& rayLow, const btVector3& rayHigh,
                          Hit& hit) {
    // Each branch replaces the hit only with a smaller fraction, so callers can pass the same hit
    // through many objects in any order.
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        rayBox(from, to, object, *static_cast<const btBoxShape*>(shape), hit);
        return;
    }
    if (MeshPatch* patch = patchFor(object)) {
        btScalar fraction = 1.0f;
        btVector3 normal;
        if (patch->cast(object, from, to, rayLow, rayHigh, fraction, normal) &&
            fraction < hit.fraction)
            hit = {fraction, normal.normalized(), &object};
        return;
    }
    // Other shapes, and meshes that no patch suits, come here. The flag picks Bullet's GJK convex
    // cast over its default subsimplex one.
    btCollisionWorld::ClosestRayResultCallback single(from, to);
    single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform start;
    start.setIdentity();
    start.setOrigin(from);
    btTransform end;
    end.setIdentity();
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), shape,
                                    object.getWorldTransform(), single);
    if (single.hasHit() && single.m_closestHitFraction < hit.fraction)
        hit = {single.m_closestHitFraction, single.m_hitNormalWorld.normalized(), &object};
}

// Null sends the caller on to Bullet's general test. The returned patch is good only until the
// next call, which may overwrite it for another mesh.
MeshPatch* WheelRaycaster::patchFor(const btCollisionObject& object) {
    if (object.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return nullptr;
    for (MeshPatch& patch : patches)
        if (patch.madeFor(object))
            return &patch;
    if (!MeshPatch::suits(object))
        return nullptr;
    if (patches.size() < patchesKept) {
        patches.emplace_back(object);
        return &patches.back();
    }
    // With all four slots taken, a new mesh overwrites them in turn, slot 0 following slot 3.
    MeshPatch& reused = patches[nextPatch];
    nextPatch = (nextPatch + 1) % patchesKept;
    reused = MeshPatch(object);
    return &reused;
}

void WheelRaycaster::lookAround(const btVector3& from, const btVector3& to) {
    low = from;
    high = from;
    low.setMin(to);
    high.setMax(to);
    castsLeft = 1;
    // Bullet places all the wheels before the first cast of an update, so the box can already
    // cover the rays still to come. Without a vehicle it covers just this ray, and each cast
    // gathers anew.
    if (wheels) {
        // At least 1, because castRay takes one off straight afterwards; from 0 the count would
        // step past the value that asks for a new list.
        castsLeft = std::max(wheels->getNumWheels(), 1);
        for (int i = 0; i < wheels->getNumWheels(); ++i) {
            const btWheelInfo& wheel = wheels->getWheelInfo(i);
            const btVector3& top = wheel.m_raycastInfo.m_hardPointWS;
            // The same length as Bullet's own wheel ray: rest length plus radius, 0.3 + 0.36 =
            // 0.66 m in the standard set-up.
            const btVector3 bottom =
                top + wheel.m_raycastInfo.m_wheelDirectionWS *
                          (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            for (const btVector3& tip : {top, bottom}) {
                low.setMin(tip);
                high.setMax(tip);
            }
        }
    }
    low -= btVector3(slack, slack, slack);
    high += btVector3(slack, slack, slack);
    near.clear();
    Around around(*this);
    world.getBroadphase()->aabbTest(low, high, around);
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    // With four wheels the first cast sets the count to 4 and leaves 3, the fourth leaves 0, and
    // the fifth gathers again. A cast that goes alone uses up a count too. The list holds plain
    // pointers, so its objects must live until the update's last cast.
    if (castsLeft == 0)
        lookAround(from, to);
    --castsLeft;
    // A ray outside the box of its update (none of Bullet's) goes through the whole world.
    if (!within(from, to, low, high))
        return castAlone(from, to, result);
    btVector3 rayLow = from, rayHigh = from;
    rayLow.setMin(to);
    rayHigh.setMax(to);
    Hit hit;
    for (const btCollisionObject* object : near) {
        // The list serves all the wheels; this check against the single ray's bounds skips objects
        // that only another wheel can reach.
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy && overlaps(rayLow, rayHigh, proxy->m_aabbMin, proxy->m_aabbMax))
            test(*object, from, to, low, high, hit);
    }
    return answer(hit, from, to, result);
}

void* WheelRaycaster::castAlone(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    Along ray(*this, from, to);
    world.getBroadphase()->rayTest(from, to, ray);
    return answer(ray.hit, from, to, result);
}

void* WheelRaycaster::answer(const Hit& hit, const btVector3& from, const btVector3& to,
                             btVehicleRaycasterResult& result) {
    // Null tells the vehicle that this wheel has no ground under it.
    if (!hit.object)
        return nullptr;
    // The fraction runs along the ray: 0.5 of a 0.66 m ray puts the contact 0.33 m from the mount.
    result.m_hitPointInWorld = from.lerp(to, hit.fraction);
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
}

} // namespace rr
