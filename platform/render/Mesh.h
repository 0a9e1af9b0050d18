#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

// Triangle geometry in the object's local space, split into submeshes that each take one
// material slot of the renderer. Built once by content code and shared between renderers.
class Mesh {
  public:
    struct Submesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;

    // Unit shapes, centred on the origin unless said otherwise; one submesh each.
    static Mesh box(const glm::vec3& size);
    // A ramp: full height at +z, zero at -z, flat bottom.
    static Mesh wedge(const glm::vec3& size);
    // Axis along y.
    static Mesh cylinder(float radius, float height, int segments);
    // In the xz plane, facing +y.
    static Mesh plane(float width, float depth);
    // The same plane, square, as a grid of cells about `cell` wide: for a surface lit at its
    // vertices (Material::vertexLit).
    static Mesh grid(float size, float cell);
    // A skin through rings of points, flat-shaded: each ring joined to the next by a band of
    // faces, so a few rings of a bevelled outline make panels with creases where they meet.
    // Each ring runs counter-clockwise seen from the side the rings run towards, and all have
    // the same number of points. A closed outline joins its last point to its first, and then
    // `caps` closes both ends; an open one is a sheet (a glasshouse on a body).
    static Mesh loft(const std::vector<std::vector<glm::vec3>>& rings, bool closed, bool caps);
    // The outline `profile` (radius, height) turned about the y axis, flat-shaded, from angle
    // `from` to `to` (radians in the xz plane, from +x towards +z): a tyre, a rim, an arch.
    // The profile runs so that its faces point outward: upward along y on the outside.
    static Mesh lathe(const std::vector<glm::vec2>& profile, int segments, float from = 0.0f,
                      float to = 6.28318531f);

    // Adds another mesh, moved by `transform`, as a new submesh (or into the last one with
    // sameSubmesh), so content can merge many pieces into one draw.
    void append(const Mesh& other, const glm::mat4& transform, bool sameSubmesh = false);
    // Room for this many vertices and indices in all, so a mesh merged from parts of known size
    // is built at that size: grown by doubling, it could hold twice its bytes as long as it lives.
    void reserve(std::size_t vertexCount, std::size_t indexCount);
    bool valid() const;
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

  private:
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& normal);
    // A flat face of a quad whose corners may meet (a band narrowing to a point): its normal
    // from its corners; nothing when it has no area.
    void addFacet(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void closeSubmesh();
};

} // namespace rr
