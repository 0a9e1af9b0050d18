/*
 * Builds triangle meshes as parallel arrays: position, normal and texture coordinate i belong to
 * vertex i, and three indices in a row make one triangle, counter-clockwise seen from its front.
 * The shape builders push faces through the quad, facet and triangle helpers or write the arrays
 * themselves, then close the submesh, which claims the indices added since the previous one ended.
 * Closing has to come last, since indices outside a submesh belong to no material slot. Appending
 * copies another mesh in, shifts its indices past the vertices already there, and starts a new
 * submesh or stretches the last.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

namespace {
// Room for `more` elements at once, growing at least twice over as push_back would: one
// allocation for a whole appended mesh, and an empty mesh takes another's size exactly.
template <class T> void makeRoom(std::vector<T>& v, std::size_t more) {
    const std::size_t need = v.size() + more;
    // With 90 elements in a capacity of 100, 20 more need 110, so 200 are reserved; reserving just
    // 110 each time would copy the whole array again on nearly every append.
    if (need > v.capacity())
        v.reserve(std::max(need, 2 * v.capacity()));
}
} // namespace

// Corners run counter-clockwise seen from the front. The normal is stored as given and not checked
// against that order, so the two must agree. Each quad has four vertices of its own, which keeps
// the edges between faces sharp.
void Mesh::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec3& normal) {
    // Taken before the corners are pushed, so the indices below point at this quad's own vertices.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(normal);
    }
    uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 face = glm::cross(b - a, c - a);
    const float area = glm::length(face);
    // The length is twice the triangle's area. Written as a negated test so that a NaN corner is
    // dropped too, and the division below never meets zero.
    if (!(area > 1e-9f))
        return;
    const glm::vec3 n = face / area;
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
    uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::addFacet(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                    const glm::vec3& d) {
    // One normal for the whole quad (from its diagonals), so a bent one still reads as one
    // panel; a quad with a corner collapsed is a triangle.
    const glm::vec3 face = glm::cross(c - a, d - b);
    const float area = glm::length(face);
    if (!(area > 1e-9f))
        return;
    // With a and b together, or b and c, the corners left are a, c, d. The order is kept, so the
    // triangle faces the same way as the quad would.
    if (glm::length(b - a) < 1e-6f || glm::length(c - b) < 1e-6f) {
        addTriangle(a, c, d);
        return;
    }
    // Here c and d meet, or d and a, which leaves a, b, c.
    if (glm::length(d - c) < 1e-6f || glm::length(a - d) < 1e-6f) {
        addTriangle(a, b, c);
        return;
    }
    addQuad(a, b, c, d, face / area);
}

// The new submesh starts where the last one ends: after {0, 36}, with 48 indices in the array, it
// becomes {36, 12}. With no new indices nothing is added, so an empty shape has no submesh.
void Mesh::closeSubmesh() {
    const auto count = static_cast<std::uint32_t>(indices.size());
    const std::uint32_t start =
        submeshes.empty() ? 0 : submeshes.back().firstIndex + submeshes.back().indexCount;
    if (count > start)
        submeshes.push_back({start, count - start});
}

Mesh Mesh::box(const glm::vec3& size) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    // Counter-clockwise seen from outside.
    m.addQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    m.addQuad({h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z},
              {0, 0, -1});
    m.addQuad({h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    m.addQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z},
              {-1, 0, 0});
    m.addQuad({-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    m.addQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
              {0, -1, 0});
    m.closeSubmesh();
    return m;
}

Mesh Mesh::wedge(const glm::vec3& size) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    // At right angles to the slope's rise (0, size.y, size.z), and pointing up and towards -z. A
    // size of zero in both y and z has no such direction to normalize.
    const glm::vec3 slope = glm::normalize(glm::vec3(0.0f, size.z, -size.y));
    // Bottom, back wall (at +z), the slope, and the two triangular sides.
    m.addQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
              {0, -1, 0});
    m.addQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    m.addQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}, slope);
    // Both sides list their corners in the same order, which is counter-clockwise from outside
    // only at -x; the +x side swaps its last two indices to face outward.
    for (float side : {-1.0f, 1.0f}) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const float x = side * h.x;
        for (const glm::vec3& p :
             {glm::vec3(x, -h.y, -h.z), glm::vec3(x, -h.y, h.z), glm::vec3(x, h.y, h.z)}) {
            m.positions.push_back(p);
            m.normals.push_back({side, 0, 0});
            m.uvs.push_back({(p.z + h.z) / size.z, (p.y + h.y) / size.y});
        }
        if (side > 0)
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
        else
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.closeSubmesh();
    return m;
}

// The side's normals point straight out from the axis at each edge, so it shades as round, while
// the caps repeat the rim points with flat normals to keep a hard edge. Each segment adds 10
// vertices and 12 indices: 12 segments make 120 and 144.
Mesh Mesh::cylinder(float radius, float height, int segments) {
    Mesh m;
    segments = std::clamp(segments, 3, 256);
    const float h = height * 0.5f;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i);
        const float a1 = step * static_cast<float>(i + 1);
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0, std::sin(a1));
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(),
                           {d0 * radius + glm::vec3(0, -h, 0), d1 * radius + glm::vec3(0, -h, 0),
                            d1 * radius + glm::vec3(0, h, 0), d0 * radius + glm::vec3(0, h, 0)});
        m.normals.insert(m.normals.end(), {d0, d1, d1, d0});
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        m.uvs.insert(m.uvs.end(), {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
        // Growing angles run from +x towards +z, which is right to left seen from outside, so the
        // triangles take the corners in reverse to face outward.
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // Caps as fans around their centres.
        for (float y : {-h, h}) {
            const auto c = static_cast<std::uint32_t>(m.positions.size());
            const glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
            m.positions.insert(m.positions.end(),
                               {glm::vec3(0, y, 0), d0 * radius + glm::vec3(0, y, 0),
                                d1 * radius + glm::vec3(0, y, 0)});
            m.normals.insert(m.normals.end(), {n, n, n});
            // The cap shows a disc cut from the texture: its centre at (0.5, 0.5), the rim half a
            // texture away.
            m.uvs.insert(m.uvs.end(), {{0.5f, 0.5f},
                                       {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f},
                                       {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f}});
            if (y > 0)
                m.indices.insert(m.indices.end(), {c, c + 2, c + 1});
            else
                m.indices.insert(m.indices.end(), {c, c + 1, c + 2});
        }
    }
    m.closeSubmesh();
    return m;
}

Mesh Mesh::plane(float width, float depth) {
    Mesh m;
    const float w = width * 0.5f;
    const float d = depth * 0.5f;
    // Runs from the +z edge to the -z edge, which is counter-clockwise seen from above.
    m.addQuad({-w, 0, d}, {w, 0, d}, {w, 0, -d}, {-w, 0, -d}, {0, 1, 0});
    // Texture coordinates in world units, so tiling textures keep their size on big planes.
    for (std::size_t i = m.uvs.size() - 4; i < m.uvs.size(); ++i)
        m.uvs[i] *= glm::vec2(width, depth);
    m.closeSubmesh();
    return m;
}

// Shared corners, so each is lit once; the texture coordinates in world units, as on a plane.
Mesh Mesh::grid(float size, float cell) {
    Mesh m;
    // At most 256 cells a side, whatever the cell asked for (none, or a sliver).
    const float wanted = size / cell;
    // The width is rounded to fit whole cells: size 10 with cell 3 gives 3 cells of 3.33. A zero
    // cell makes the ratio infinite, so the limit is applied before rounding to an integer; a
    // negative or NaN ratio fails the test and gives one cell.
    const int cells = wanted >= 1.0f ? static_cast<int>(std::lround(std::min(wanted, 256.0f))) : 1;
    const float half = size * 0.5f;
    const float step = size / static_cast<float>(cells);
    for (int row = 0; row <= cells; ++row)
        for (int column = 0; column <= cells; ++column) {
            const float x = -half + step * static_cast<float>(column);
            const float z = half - step * static_cast<float>(row);
            m.positions.push_back({x, 0.0f, z});
            m.normals.push_back({0.0f, 1.0f, 0.0f});
            m.uvs.push_back({x + half, half - z});
        }
    // A row has one more vertex than it has cells. At 256 cells that is 257 x 257 = 66049
    // vertices, more than 16-bit indices could reach.
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(cells); ++row)
        for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(cells); ++column) {
            const std::uint32_t a = row * stride + column;
            const std::uint32_t d = a + stride;
            m.indices.insert(m.indices.end(), {a, a + 1, d + 1, a, d + 1, d});
        }
    m.closeSubmesh();
    return m;
}

Mesh Mesh::loft(const std::vector<std::vector<glm::vec3>>& rings, bool closed, bool caps) {
    Mesh m;
    // Fewer than two rings or two points, or rings of unequal length, give an empty mesh without a
    // submesh rather than a partial skin.
    if (rings.size() < 2 || rings.front().size() < 2)
        return m;
    const std::size_t points = rings.front().size();
    for (const auto& ring : rings)
        if (ring.size() != points)
            return m;
    // An open outline has one edge fewer than points, so the wrap to point 0 below happens only on
    // a closed one. Four closed rings of 8 points make 3 x 8 = 24 faces.
    const std::size_t edges = closed ? points : points - 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (std::size_t j = 0; j < edges; ++j) {
            const std::size_t k = (j + 1) % points;
            m.addFacet(rings[r][j], rings[r][k], rings[r + 1][k], rings[r + 1][j]);
        }
    if (closed && caps && points >= 3) {
        // Each cap is a fan around the average of its ring's points, so the outline must be
        // visible from there without crossing itself. The first ring's fan is wound backwards, to
        // face away from the rings that follow.
        for (bool last : {false, true}) {
            const auto& ring = last ? rings.back() : rings.front();
            glm::vec3 centre(0.0f);
            for (const glm::vec3& p : ring)
                centre += p;
            centre /= static_cast<float>(points);
            for (std::size_t j = 0; j < points; ++j) {
                const glm::vec3& a = ring[j];
                const glm::vec3& b = ring[(j + 1) % points];
                if (last)
                    m.addTriangle(centre, a, b);
                else
                    m.addTriangle(centre, b, a);
            }
        }
    }
    m.closeSubmesh();
    return m;
}

// Every segment turns each profile edge into one flat facet. A profile point at radius 0 does not
// move as it turns, so its facets become triangles. Fewer than two points give an empty mesh, a
// partial turn is left open at both ends, and `from` above `to` turns the faces inside out.
Mesh Mesh::lathe(const std::vector<glm::vec2>& profile, int segments, float from, float to) {
    Mesh m;
    segments = std::clamp(segments, 3, 256);
    const float step = (to - from) / static_cast<float>(segments);
    const auto at = [](const glm::vec2& p, float angle) {
        return glm::vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = from + step * static_cast<float>(i);
        const float a1 = a0 + step;
        for (std::size_t j = 0; j + 1 < profile.size(); ++j)
            m.addFacet(at(profile[j], a0), at(profile[j + 1], a0), at(profile[j + 1], a1),
                       at(profile[j], a1));
    }
    m.closeSubmesh();
    return m;
}

void Mesh::append(const Mesh& other, const glm::mat4& transform, bool sameSubmesh) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to their surface when the transform
    // stretches one axis more than another; it needs a transform that can be inverted.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    makeRoom(positions, other.positions.size());
    makeRoom(normals, other.positions.size());
    makeRoom(uvs, other.positions.size());
    makeRoom(indices, other.indices.size());
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        // Missing texture coordinates are filled with zero, to keep the arrays equally long.
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    }
    for (std::uint32_t index : other.indices)
        indices.push_back(base + index);
    // Stretches the last submesh to the new end: {0, 36} and 36 more indices become {0, 72}. With
    // no submesh yet, one is made below. Either way the other mesh's own submeshes are merged into
    // one.
    if (sameSubmesh && !submeshes.empty()) {
        submeshes.back().indexCount =
            static_cast<std::uint32_t>(indices.size()) - submeshes.back().firstIndex;
        return;
    }
    closeSubmesh();
}

// When the totals are right, the later calls to makeRoom find enough capacity and never double it.
void Mesh::reserve(std::size_t vertexCount, std::size_t indexCount) {
    positions.reserve(vertexCount);
    normals.reserve(vertexCount);
    uvs.reserve(vertexCount);
    indices.reserve(indexCount);
}

// Checks that the arrays match, the indices form whole triangles of existing vertices, and no
// submesh runs past the end. An empty mesh passes.
bool Mesh::valid() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size())
        return false;
    if (indices.size() % 3 != 0)
        return false;
    for (std::uint32_t index : indices)
        if (index >= positions.size())
            return false;
    // Widened before adding, so where size_t has 64 bits the sum of two large 32-bit values cannot
    // wrap and pass.
    for (const Submesh& s : submeshes)
        if (static_cast<std::size_t>(s.firstIndex) + s.indexCount > indices.size())
            return false;
    return true;
}

// Covers every position, whether or not an index uses it. An empty mesh gives the origin instead
// of the huge starting value.
glm::vec3 Mesh::boundsMin() const {
    if (positions.empty())
        return glm::vec3(0.0f);
    glm::vec3 low(std::numeric_limits<float>::max());
    for (const glm::vec3& p : positions)
        low = glm::min(low, p);
    return low;
}

glm::vec3 Mesh::boundsMax() const {
    if (positions.empty())
        return glm::vec3(0.0f);
    // lowest() and not min(), which is the smallest positive float and would win over a mesh lying
    // wholly at negative coordinates.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : positions)
        high = glm::max(high, p);
    return high;
}

} // namespace rr
