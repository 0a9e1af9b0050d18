#include "platform/vehicle/MeshPatch.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace rr {

namespace {
// A patch reaches this far beyond the car's rays, so that it serves the ticks of about the
// next ten metres of road before it is found again.
constexpr btScalar margin = 5.0f;

btOptimizedBvh* treeOf(const btCollisionObject& object) {
    auto* shape = const_cast<btCollisionShape*>(object.getCollisionShape());
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return nullptr;
    btOptimizedBvh* tree = static_cast<btBvhTriangleMeshShape*>(shape)->getOptimizedBvh();
    return tree && tree->isQuantized() && tree->getQuantizedNodeArray().size() > 0 ? tree : nullptr;
}

const btStridingMeshInterface& meshOf(const btCollisionObject& object) {
    return *static_cast<const btBvhTriangleMeshShape*>(object.getCollisionShape())
                ->getMeshInterface();
}

// The nodes of a tree, in its own order; the root's escape index is the count.
int nodeCount(btOptimizedBvh& tree) {
    const auto& nodes = tree.getQuantizedNodeArray();
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    return std::clamp(count, 0, nodes.size());
}

// A leaf's triangle, read from the mesh as Bullet's own ray walk reads it; false when the leaf
// names a triangle or a corner that the mesh does not have.
bool readTriangle(const btStridingMeshInterface& mesh, int part, int index,
                  btVector3 (&triangle)[3]) {
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices,
                                          indexStride, faces, indexType, part);
    bool whole = index >= 0 && index < faces;
    const btVector3& scale = mesh.getScaling();
    for (int j = 2; j >= 0 && whole; --j) {
        const unsigned char* corners = indices + index * indexStride;
        const int vertex =
            indexType == PHY_SHORT
                ? reinterpret_cast<const unsigned short*>(corners)[j]
                : static_cast<int>(reinterpret_cast<const unsigned int*>(corners)[j]);
        whole = vertex >= 0 && vertex < vertexCount;
        if (!whole)
            break;
        const auto* at = reinterpret_cast<const float*>(vertices + vertex * stride);
        triangle[j] = btVector3(at[0] * scale.getX(), at[1] * scale.getY(), at[2] * scale.getZ());
    }
    mesh.unLockReadOnlyVertexBase(part);
    return whole;
}

// Bullet's triangle test with the nearest hit kept as rayTestSingle keeps it: the normal turned
// into world space, every later triangle tested against the nearest fraction so far.
struct NearestTriangle : btTriangleRaycastCallback {
    NearestTriangle(const btVector3& from, const btVector3& to, const btMatrix3x3& basis)
        : btTriangleRaycastCallback(from, to, kF_UseGjkConvexCastRaytest), basis(basis) {}

    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int, int) override {
        normal = basis * normalLocal;
        hit = true;
        return fraction;
    }

    const btMatrix3x3& basis;
    btVector3 normal{0, 1, 0};
    bool hit = false;
};

bool inside(const btVector3& point, const btVector3& low, const btVector3& high) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(point[axis] >= low[axis] && point[axis] <= high[axis]))
            return false;
    return true;
}

bool samePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

int proxyOf(const btCollisionObject& object) {
    const btBroadphaseProxy* entry = object.getBroadphaseHandle();
    return entry ? entry->m_uniqueId : -1;
}
} // namespace

bool MeshPatch::suits(const btCollisionObject& object) {
    if (!treeOf(object))
        return false;
    const btStridingMeshInterface& mesh = meshOf(object);
    for (int part = 0; part < mesh.getNumSubParts(); ++part) {
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
        PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride,
                                              &indices, indexStride, faces, indexType, part);
        mesh.unLockReadOnlyVertexBase(part);
        if (vertexType != PHY_FLOAT || (indexType != PHY_INTEGER && indexType != PHY_SHORT))
            return false;
    }
    return true;
}

MeshPatch::MeshPatch(const btCollisionObject& object)
    : mesh(&object), shape(object.getCollisionShape()), proxy(proxyOf(object)) {
    place(object.getWorldTransform());
}

bool MeshPatch::madeFor(const btCollisionObject& object) const {
    return mesh == &object && shape == object.getCollisionShape() && proxy == proxyOf(object);
}

void MeshPatch::place(const btTransform& at) {
    // The ray goes into the mesh's own space as rayTestSingle takes it there.
    pose = at;
    toLocal = at.inverse();
    boxLow = btVector3(1, 1, 1);
    boxHigh = btVector3(0, 0, 0);
    leaves.clear();
    aheadKnown = false;
}

bool MeshPatch::covers(const btVector3& a, const btVector3& b) const {
    return inside(a, boxLow, boxHigh) && inside(b, boxLow, boxHigh);
}

MeshPatch::LocalBox MeshPatch::localBox(const btCollisionObject& object, const btVector3& low,
                                        const btVector3& high, btScalar grow) const {
    const btVector3 centre = toLocal * ((low + high) * 0.5f);
    const btVector3 half = (high - low) * 0.5f + btVector3(grow, grow, grow);
    const btMatrix3x3 turn = toLocal.getBasis().absolute();
    const btVector3 reach(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
    LocalBox box;
    box.low = centre - reach;
    box.high = centre + reach;
    // Rounded outwards onto the grid: a ray inside the box has its grid cells inside these.
    btOptimizedBvh& tree = *treeOf(object);
    tree.quantizeWithClamp(box.quantLow, box.low, 0);
    tree.quantizeWithClamp(box.quantHigh, box.high, 1);
    return box;
}

void MeshPatch::cover(const btCollisionObject& object, const btVector3& low,
                      const btVector3& high) {
    const LocalBox box = localBox(object, low, high, margin);
    boxLow = box.low;
    boxHigh = box.high;
    // Every leaf whose box meets the patch's, walked as Bullet walks its tree for a box.
    btOptimizedBvh& tree = *treeOf(object);
    const auto& nodes = tree.getQuantizedNodeArray();
    const btStridingMeshInterface& triangles = meshOf(object);
    const int count = nodeCount(tree);
    leaves.clear();
    aheadKnown = false;
    for (int i = 0; i < count;) {
        const btQuantizedBvhNode& node = nodes[i];
        const bool meets = testQuantizedAabbAgainstQuantizedAabb(
            box.quantLow, box.quantHigh, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
        if (node.isLeafNode() && meets) {
            Leaf leaf{{}, {}, node.getPartId(), node.getTriangleIndex(), {}};
            std::copy_n(node.m_quantizedAabbMin, 3, leaf.low);
            std::copy_n(node.m_quantizedAabbMax, 3, leaf.high);
            if (readTriangle(triangles, leaf.part, leaf.index, leaf.corners))
                leaves.push_back(leaf);
        }
        i += meets || node.isLeafNode() ? 1 : std::max(node.getEscapeIndex(), 1);
    }
}

void MeshPatch::narrow(const btCollisionObject& object, const btVector3& low,
                       const btVector3& high) {
    // The leaves whose quick test a ray inside the box can pass meet the box on the grid (grown
    // a little, against rounding).
    const LocalBox box = localBox(object, low, high, 0.01f);
    ahead.clear();
    for (std::size_t i = 0; i < leaves.size(); ++i)
        if (testQuantizedAabbAgainstQuantizedAabb(box.quantLow, box.quantHigh, leaves[i].low,
                                                  leaves[i].high))
            ahead.push_back(i);
    aheadLow = low;
    aheadHigh = high;
    aheadKnown = true;
}

bool MeshPatch::cast(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                     const btVector3& low, const btVector3& high, btScalar& fraction,
                     btVector3& normal) {
    if (!samePose(pose, object.getWorldTransform()))
        place(object.getWorldTransform());
    const btVector3 a = toLocal * from;
    const btVector3 b = toLocal * to;
    btVector3 around[2] = {low, high};
    for (const btVector3& tip : {from, to}) {
        around[0].setMin(tip);
        around[1].setMax(tip);
    }
    if (!covers(a, b))
        cover(object, around[0], around[1]);
    if (!aheadKnown || !(around[0] == aheadLow) || !(around[1] == aheadHigh))
        narrow(object, around[0], around[1]);
    // Bullet's quick test of each leaf's quantized box against the ray's, then its triangle
    // test, in the tree's order.
    btOptimizedBvh& tree = *treeOf(object);
    btVector3 rayLow = a, rayHigh = a;
    rayLow.setMin(b);
    rayHigh.setMax(b);
    unsigned short quantLow[3], quantHigh[3];
    tree.quantizeWithClamp(quantLow, rayLow, 0);
    tree.quantizeWithClamp(quantHigh, rayHigh, 1);
    NearestTriangle nearest(a, b, pose.getBasis());
    for (std::size_t i : ahead) {
        Leaf& leaf = leaves[i];
        if (testQuantizedAabbAgainstQuantizedAabb(quantLow, quantHigh, leaf.low, leaf.high))
            nearest.processTriangle(leaf.corners, leaf.part, leaf.index);
    }
    if (!nearest.hit)
        return false;
    fraction = nearest.m_hitFraction;
    normal = nearest.normal;
    return true;
}

} // namespace rr
