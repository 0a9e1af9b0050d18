#include "content/CityBuilder.h"

#include "content/CityDressing.h"
#include "content/CityDressingBuilder.h"
#include "content/GroundMosaic.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace rr {

namespace {
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
// The ground's layers lie side by side (GroundMosaic), all at one height so no gap shows
// between them; a street that runs at a slant lies a little over them, and the markings
// (CityDressingBuilder) at 0.045 over both.
constexpr float groundLift = 0.03f, slantStreetLift = 0.035f;
constexpr float pavementMargin = 3.0f; // around each building
constexpr float groundDepth = 2.0f;
constexpr float wallThickness = 2.0f;
constexpr float groundCell = 16.0f; // the longest side of a lit cell of the ground

std::shared_ptr<Material> material(const std::string& name, const glm::vec3& color,
                                   ProceduralTexture texture = ProceduralTexture::None) {
    return Material::make(name, color, texture);
}

// The ground, the facades and the ramps are most of the pixels of the city: they are lit and
// fogged at their corners, as flat faces under the sun can be, at a fraction of the cost. The
// ground is cut into cells for it (tile()); a facade's walls are a building's width, within the
// fog's start near the car and evenly fogged far off. The boundary walls stay lit at their
// pixels: a wall the city's length beside the car would take the fog of its far ends.
std::shared_ptr<Material> litAtCorners(std::shared_ptr<Material> m) {
    m->vertexLit = true;
    return m;
}

glm::vec3 ground(const glm::vec2& p, float y = 0.0f) {
    return {p.x, y, p.y};
}

// A flat rectangle facing up, from its middle, its direction along and its two sizes; the
// texture repeats every `tile` metres.
void flat(Mesh& m, const glm::vec3& middle, const glm::vec3& along, float length, float width,
          float tile) {
    const glm::vec3 a = glm::normalize(along) * (0.5f * length);
    const glm::vec3 r = glm::normalize(glm::cross(along, up)) * (0.5f * width);
    // Indices count from the start of the whole mesh, so the base has to be read before this
    // quad's own vertices go in.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(),
                       {middle - a - r, middle - a + r, middle + a + r, middle + a - r});
    m.normals.insert(m.normals.end(), 4, up);
    const float u = width / tile, v = length / tile;
    m.uvs.insert(m.uvs.end(), {{0.0f, 0.0f}, {u, 0.0f}, {u, v}, {0.0f, v}});
    // Counter-clockwise seen from above.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Seals the indices added since the previous submesh ended into a new one. With two streets, the
// asphalt quads give {0, 12} and the markings added after them give {12, 12}. The order of these
// calls therefore has to match the order of the materials given to shown().
void closeSubmesh(Mesh& m) {
    const auto count = static_cast<std::uint32_t>(m.indices.size());
    const std::uint32_t start =
        m.submeshes.empty() ? 0 : m.submeshes.back().firstIndex + m.submeshes.back().indexCount;
    m.submeshes.push_back({start, count - start});
}

SceneObject& shown(SceneObject& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                   std::vector<std::shared_ptr<Material>> looks) {
    SceneObject& o = parent.addChild(name);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials = std::move(looks);
    return o;
}

// Adds a collider without a renderer, centred on the new object. The middle is relative to the
// parent, so it matches a mesh drawn in root coordinates only while the parent has no offset from
// the root.
SceneObject& solidBox(SceneObject& parent, const std::string& name, const glm::vec3& middle,
                      const glm::vec3& size) {
    SceneObject& o = parent.addChild(name);
    o.transform().localPosition = middle;
    o.add<BoxCollider>(size);
    return o;
}

void groundAndWalls(SceneObject& root, const CityLayout& city) {
    const glm::vec2 h = city.halfExtent;
    SceneObject& g = *root.findChild("Ground");
    g.add<BoxCollider>(glm::vec3(2.0f * h.x + 2.0f * wallThickness, groundDepth,
                                 2.0f * h.y + 2.0f * wallThickness),
                       glm::vec3(0.0f, -0.5f * groundDepth, 0.0f));

    auto walls = std::make_shared<Mesh>();
    const float y = 0.5f * city.wallHeight;
    const float t = wallThickness;
    const std::tuple<glm::vec3, glm::vec3> sides[] = {
        {{0.0f, y, h.y + 0.5f * t}, {2.0f * h.x + 2.0f * t, city.wallHeight, t}},
        {{0.0f, y, -h.y - 0.5f * t}, {2.0f * h.x + 2.0f * t, city.wallHeight, t}},
        {{h.x + 0.5f * t, y, 0.0f}, {t, city.wallHeight, 2.0f * h.y}},
        {{-h.x - 0.5f * t, y, 0.0f}, {t, city.wallHeight, 2.0f * h.y}},
    };
    int i = 0;
    for (const auto& [middle, size] : sides) {
        walls->append(Mesh::box(size), glm::translate(glm::mat4(1.0f), middle), true);
        solidBox(root, "Wall" + std::to_string(++i), middle, size);
    }
    shown(root, "Walls", walls,
          {material("Wall", {0.78f, 0.74f, 0.66f}, ProceduralTexture::Stripes)});
}

// The ground's layers, lowest first, each with its look and the metres of one texture repeat.
enum GroundLayer { Grass, Pavement, Street, PlazaStone, layerCount };

bool alongAnAxis(const glm::vec2& d) {
    return std::abs(d.x) < 1e-4f * std::abs(d.y) || std::abs(d.y) < 1e-4f * std::abs(d.x);
}

GroundMosaic::Rect around(const glm::vec2& middle, const glm::vec2& size) {
    return {middle - 0.5f * size, middle + 0.5f * size};
}

// A tile of the ground with its texture laid out in metres from the city's middle, so tiles
// side by side continue each other's grain. The ground is lit and fogged at its corners, so a
// long tile is cut into cells at most `groundCell` across; a tile's side is cut the same way as
// its neighbour's along it, since both cut the same length into equal parts.
void tile(Mesh& m, const GroundMosaic::Rect& r, float repeat) {
    const glm::vec2 size = r.high - r.low;
    const int across = std::max(1, static_cast<int>(std::ceil(size.x / groundCell)));
    const int along = std::max(1, static_cast<int>(std::ceil(size.y / groundCell)));
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i) {
            const glm::vec2 c =
                r.low + size * glm::vec2(static_cast<float>(i) / static_cast<float>(across),
                                         static_cast<float>(j) / static_cast<float>(along));
            m.positions.push_back(ground(c, groundLift));
            m.uvs.push_back(c / repeat);
            m.normals.push_back(up);
        }
    const auto row = static_cast<std::uint32_t>(across + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(along); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(across); ++i) {
            const std::uint32_t a = base + j * row + i;
            // Counter-clockwise seen from above, as the rest of the ground.
            m.indices.insert(m.indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
}

// The grass inside the walls, the pavements around the buildings, the streets and the plaza,
// each point of the ground drawn once, by the layer on top there. Each street runs on half its
// width past its ends, so junctions are paved over.
void groundLayers(SceneObject& root, const CityLayout& city) {
    GroundMosaic mosaic({-city.halfExtent, city.halfExtent}, layerCount);
    for (const CityLayout::Street& s : city.streets) {
        const glm::vec2 d = s.to - s.from;
        const float length = glm::length(d) + s.width;
        if (alongAnAxis(d))
            mosaic.add(around(0.5f * (s.from + s.to), std::abs(d.x) > std::abs(d.y)
                                                          ? glm::vec2(length, s.width)
                                                          : glm::vec2(s.width, length)),
                       Street);
    }
    for (const CityLayout::Block& b : city.blocks)
        mosaic.add(around(b.center, b.size + glm::vec2(2.0f * pavementMargin)), Pavement);
    mosaic.add(around(city.plaza.center, city.plaza.size), PlazaStone);

    struct Look {
        const char* object;
        std::shared_ptr<Material> material;
        float repeat;
    };
    const Look looks[layerCount] = {
        {"Ground", litAtCorners(material("Grass", {0.32f, 0.5f, 0.26f})), 6.0f},
        {"Pavements", litAtCorners(material("Pavement", {0.62f, 0.62f, 0.6f})), 2.0f},
        {"Streets",
         litAtCorners(material("Asphalt", {0.42f, 0.43f, 0.46f}, ProceduralTexture::Asphalt)),
         8.0f},
        {"Plaza", litAtCorners(material("PlazaStone", {0.86f, 0.8f, 0.7f})), 4.0f},
    };
    const std::vector<std::vector<GroundMosaic::Rect>> tiles = mosaic.tiles();
    for (int layer = 0; layer < layerCount; ++layer) {
        auto mesh = std::make_shared<Mesh>();
        for (const GroundMosaic::Rect& r : tiles[static_cast<std::size_t>(layer)])
            tile(*mesh, r, looks[layer].repeat);
        if (layer == Street)
            for (const CityLayout::Street& s : city.streets) {
                const glm::vec2 d = s.to - s.from;
                if (!alongAnAxis(d) && glm::length(d) > 0.0f)
                    flat(*mesh, ground(0.5f * (s.from + s.to), slantStreetLift), ground(d),
                         glm::length(d) + s.width, s.width, 8.0f);
            }
        if (mesh->indices.empty()) {
            root.addChild(looks[layer].object);
            continue;
        }
        closeSubmesh(*mesh);
        shown(root, looks[layer].object, mesh, {looks[layer].material});
    }
}

// A building's box with its walls' texture laid out in metres, so every building shows rows of
// windows a storey apart however tall it is; the roof takes the plain wall.
Mesh facade(const glm::vec3& size) {
    constexpr float twoStoreys = 7.0f; // one repeat of the window bands
    Mesh box = Mesh::box(size);
    for (std::size_t i = 0; i < box.positions.size(); ++i) {
        const glm::vec3 n = box.normals[i];
        // Roof and underside have all their corners at one texture point, so no window bands
        // appear there.
        if (std::abs(n.y) > 0.5f) {
            box.uvs[i] = {0.0f, 0.02f};
            continue;
        }
        // Faces looking along z are as wide as the building's x size, the others as its z size. A
        // face with uvs from 0 to 1, 21 m wide and 14 m tall, ends up with 3 by 2 repeats.
        const float across = std::abs(n.z) > 0.5f ? size.x : size.z;
        box.uvs[i] *= glm::vec2(across, size.y) / twoStoreys;
    }
    return box;
}

// Buildings of one colour share one mesh, so the city draws in a handful of calls; each keeps
// its own collider.
void buildings(SceneObject& root, const CityLayout& city) {
    SceneObject& solids = root.addChild("Buildings");
    std::map<std::tuple<float, float, float>, std::shared_ptr<Mesh>> byColour;
    int i = 0;
    for (const CityLayout::Block& b : city.blocks) {
        const glm::vec3 middle = ground(b.center, 0.5f * b.height);
        const glm::vec3 size(b.size.x, b.height, b.size.y);
        auto& mesh = byColour[{b.color.r, b.color.g, b.color.b}];
        if (!mesh)
            mesh = std::make_shared<Mesh>();
        mesh->append(facade(size), glm::translate(glm::mat4(1.0f), middle), true);
        solidBox(solids, "Building" + std::to_string(++i), middle, size);
    }
    int c = 0;
    for (const auto& [rgb, mesh] : byColour) {
        auto look =
            litAtCorners(material("Facade", {std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb)},
                                  ProceduralTexture::Windows));
        shown(root, "Facades" + std::to_string(++c), mesh, {look});
    }
}

void ramps(SceneObject& root, const CityLayout& city) {
    auto look = litAtCorners(material("Ramp", {1.0f, 0.55f, 0.1f}, ProceduralTexture::Stripes));
    int i = 0;
    for (const CityLayout::Ramp& r : city.ramps) {
        auto mesh = std::make_shared<Mesh>(Mesh::wedge(r.size));
        SceneObject& o = shown(root, "Ramp" + std::to_string(++i), mesh, {look});
        o.transform().localPosition = ground(r.position, 0.5f * r.size.y);
        o.transform().localRotation = CityBuilder::facing(r.heading);
        o.add<MeshCollider>(mesh);
    }
}

// An object with a place and a heading but no mesh or collider, for other code to position things
// by.
SceneObject& marker(SceneObject& root, const std::string& name, const CityLayout::Place& p) {
    SceneObject& o = root.addChild(name);
    o.transform().localPosition = ground(p.position);
    o.transform().localRotation = CityBuilder::facing(p.heading);
    return o;
}
} // namespace

// Turns about the vertical axis: heading 0 keeps +z as forward, and 90 turns it to +x.
glm::quat CityBuilder::facing(float headingDegrees) {
    return glm::angleAxis(glm::radians(headingDegrees), up);
}

CityBuilder::Markers CityBuilder::build(SceneObject& root, const CityLayout& city) {
    groundLayers(root, city);
    groundAndWalls(root, city);
    buildings(root, city);
    ramps(root, city);
    CityDressingBuilder::build(root, city, CityDressing::of(city));
    Markers out;
    for (std::size_t i = 0; i < CityLayout::giftPlaceCount; ++i)
        out.giftPlaces[i] = &marker(root, "GiftPlace" + std::to_string(i + 1), city.giftPlaces[i]);
    for (std::size_t i = 0; i < CityLayout::carPlaceCount; ++i)
        out.carPlaces[i] = &marker(root, "CarPlace" + std::to_string(i), city.carPlaces[i]);
    return out;
}

} // namespace rr
