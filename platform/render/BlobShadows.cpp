/*
 * Turns a scene snapshot into a list of shadow patches by casting one ray straight down per
 * shadow-casting item. For each caster, place picks a start point near the bottom of its world
 * box, surfaceBelow tests the receiving items under that point, and hitItem intersects their
 * triangles in mesh space. The nearest hit then gives the patch its centre, tilt and strength.
 * Nothing is kept between calls, so the result depends on the snapshot alone.
 */
#include "platform/render/BlobShadows.h"

#include "platform/render/Mesh.h"

#include <cmath>

namespace rr {

namespace {
constexpr float footprintGrowth = 1.15f; // a shadow reaches a little past the body

// Möller-Trumbore, both faces. Returns the ray parameter of the hit, or a negative number.
float rayTriangle(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a,
                  const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    // The ray runs parallel to the triangle, or the triangle has no area; dividing by det would
    // blow up.
    if (std::abs(det) < 1e-12f)
        return -1.0f;
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return glm::dot(e2, q) * inv;
}

// Removes the part of the axis that points along the normal; this holds only for a normal of unit
// length.
glm::vec3 alongSurface(const glm::vec3& axis, const glm::vec3& normal) {
    return axis - normal * glm::dot(axis, normal);
}
} // namespace

std::optional<BlobShadows::Hit> BlobShadows::hitItem(const SceneSnapshot::Item& item,
                                                     const glm::vec3& from, float reach) {
    // In the mesh's own space, so its vertices need no moving; the ray's direction is not
    // normalised there, so its parameter stays a world distance.
    const glm::mat4 toLocal = glm::inverse(item.model);
    const glm::vec3 origin(toLocal * glm::vec4(from, 1.0f));
    // With w at 0 the translation drops out. For a model scaled by 2, dir is 0.5 long: a surface 3
    // below in the world is 1.5 below here, and t is still 3.
    const glm::vec3 dir(toLocal * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
    const Mesh& mesh = *item.mesh;
    const std::size_t vertexCount = mesh.positions.size();
    std::optional<Hit> best;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i];
        const std::uint32_t ib = mesh.indices[i + 1];
        const std::uint32_t ic = mesh.indices[i + 2];
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
            continue;
        const glm::vec3& a = mesh.positions[ia];
        const glm::vec3& b = mesh.positions[ib];
        const glm::vec3& c = mesh.positions[ic];
        const float t = rayTriangle(origin, dir, a, b, c);
        if (t < 0.0f || t > reach || (best && t >= best->distance))
            continue;
        glm::vec3 normal = glm::normalize(item.normalMatrix * glm::cross(b - a, c - a));
        // Both faces count as hits, so the normal is turned upwards whatever the winding.
        if (normal.y < 0.0f)
            normal = -normal;
        best = Hit{from + glm::vec3(0.0f, -t, 0.0f), normal, t};
    }
    return best;
}

std::optional<BlobShadows::Hit> BlobShadows::surfaceBelow(const SceneSnapshot& scene,
                                                          const glm::vec3& from, float reach) {
    std::optional<Hit> best;
    for (const SceneSnapshot::Item& item : scene.items) {
        // Casters are skipped as surfaces, so a body never catches its own patch. The box tests
        // spare the triangle loop for items the ray cannot meet.
        if (item.castsShadow || !item.receivesShadow || from.x < item.worldMin.x ||
            from.x > item.worldMax.x || from.z < item.worldMin.z || from.z > item.worldMax.z ||
            item.worldMin.y > from.y || item.worldMax.y < from.y - reach)
            continue;
        // The best distance so far becomes the reach, so later items are searched only that deep.
        const std::optional<Hit> hit = hitItem(item, from, best ? best->distance : reach);
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

std::vector<BlobShadows::Blob> BlobShadows::place(const SceneSnapshot& scene) {
    std::vector<Blob> blobs;
    for (const SceneSnapshot::Item& item : scene.items) {
        if (!item.castsShadow)
            continue;
        const glm::vec3 centre = (item.worldMin + item.worldMax) * 0.5f;
        // From a little above the bottom, so a surface the body dips into still counts.
        const float lift = (item.worldMax.y - item.worldMin.y) * 0.25f;
        const glm::vec3 from(centre.x, item.worldMin.y + lift, centre.z);
        const std::optional<Hit> hit = surfaceBelow(scene, from, maxHeight + lift);
        if (!hit)
            continue;
        // Takes the lift back out: a box from y 1 to 3 starts its ray at 1.5, and ground at 0
        // gives 1.5 - 0.5 = 1. A surface above the bottom would come out negative, hence the
        // clamp.
        const float height = std::max(0.0f, hit->distance - lift);
        // Local extents, because the model's columns below bring in the scale and turn.
        const glm::vec3 half = (item.localMax - item.localMin) * 0.5f * footprintGrowth;
        Blob blob;
        blob.centre = hit->point;
        blob.normal = hit->normal;
        blob.axisU = alongSurface(glm::vec3(item.model[0]) * half.x, hit->normal);
        blob.axisV = alongSurface(glm::vec3(item.model[2]) * half.z, hit->normal);
        blob.strength = darkest * (1.0f - std::min(height / maxHeight, 1.0f));
        if (blob.strength > 0.0f)
            blobs.push_back(blob);
    }
    return blobs;
}

} // namespace rr
