#pragma once

#include <glm/glm.hpp>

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

    // Adds another mesh, moved by `transform`, as a new submesh (or into the last one with
    // sameSubmesh), so content can merge many pieces into one draw.
    void append(const Mesh& other, const glm::mat4& transform, bool sameSubmesh = false);
    bool valid() const;
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

  private:
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& normal);
    void closeSubmesh();
};

} // namespace rr
