#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace rr {

// The triangles of a mesh that lie around a car. Bullet casts every wheel ray from the root of
// the whole road's tree, and on a long track walking down that tree is most of what a wheel ray
// costs. A patch keeps the tree's leaves that meet a box around the car's rays, in the tree's
// order, each with its triangle as Bullet reads it from the mesh; a ray then puts each leaf to
// Bullet's quick test of the quantized boxes and each leaf that passes to Bullet's own triangle
// test, nearest first in the same order as Bullet's walk, so it lands where Bullet's ray test
// lands. The patch is found again when a ray leaves its box, or the mesh moves or is replaced.
class MeshPatch {
  public:
    // True when rays on this object can go through a patch: a Bullet triangle mesh with a
    // quantized tree over float vertices, as MeshCollider makes them.
    static bool suits(const btCollisionObject& object);

    // A patch of the mesh of `object`, which suits(); it covers nothing until the first cast.
    explicit MeshPatch(const btCollisionObject& object);
    // The patch belongs to this object as it is now: the same shape in the same broadphase entry.
    bool madeFor(const btCollisionObject& object) const;

    // The nearest hit of the ray (world space) on the mesh of `object`, which the patch is
    // made for: its
    // fraction of the ray and its world normal, as btCollisionWorld::rayTestSingle gives them.
    // When the patch does not cover the ray it is found again for the world box `low`..`high`
    // (which must hold the ray) and a margin around it.
    bool cast(const btCollisionObject& object, const btVector3& from, const btVector3& to,
              const btVector3& low, const btVector3& high, btScalar& fraction, btVector3& normal);

  private:
    struct Leaf {
        unsigned short low[3]; // the leaf's quantized box
        unsigned short high[3];
        int part;
        int index;
        btVector3 corners[3];
    };

    void place(const btTransform& at);
    bool covers(const btVector3& a, const btVector3& b) const;
    void cover(const btCollisionObject& object, const btVector3& low, const btVector3& high);
    void narrow(const btCollisionObject& object, const btVector3& low, const btVector3& high);
    // A world box, grown, as a box in the mesh's own space and on its tree's grid.
    struct LocalBox {
        btVector3 low;
        btVector3 high;
        unsigned short quantLow[3];
        unsigned short quantHigh[3];
    };
    LocalBox localBox(const btCollisionObject& object, const btVector3& low, const btVector3& high,
                      btScalar grow) const;

    // Compared with, never followed: the object may be gone by the time the patch is asked.
    const btCollisionObject* mesh;
    const btCollisionShape* shape;
    int proxy; // the broadphase's id of the object's entry: a new entry is a new mesh
    btTransform pose;
    btTransform toLocal;
    btVector3 boxLow{1, 1, 1}; // the box covered, in the mesh's own space; none at first
    btVector3 boxHigh{0, 0, 0};
    std::vector<Leaf> leaves;
    // The leaves that the rays of one vehicle update can meet: those under the box of its rays.
    std::vector<std::size_t> ahead;
    btVector3 aheadLow{1, 1, 1};
    btVector3 aheadHigh{0, 0, 0};
    bool aheadKnown = false;
};

} // namespace rr
