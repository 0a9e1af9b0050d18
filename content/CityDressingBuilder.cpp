#include "content/CityDressingBuilder.h"

#include "content/CityBuilder.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace rr {

namespace {
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
constexpr float markingLift = 0.045f; // over the asphalt, under the plaza's stone
constexpr float poleHeight = 6.0f;
constexpr float armReach = 2.2f;

// The parked cars' paints: everyday colours, muted beside the player's.
constexpr std::array<glm::vec3, 2> paints{{{0.72f, 0.12f, 0.1f}, {0.8f, 0.82f, 0.85f}}};

std::shared_ptr<Material> material(const std::string& name, const glm::vec3& color,
                                   bool unlit = false) {
    return Material::make(name, color, ProceduralTexture::None, unlit);
}

// One mesh for each ninth of the city, chosen by where a thing stands.
class Ninths {
  public:
    static constexpr int side = 3;
    explicit Ninths(const glm::vec2& halfExtent) : half(halfExtent) {}
    Mesh& at(const glm::vec2& p) { return meshes[index(p)]; }
    // Another set over the same city, empty.
    Ninths fresh() const { return Ninths(half); }
    std::array<Mesh, side * side> meshes;

  private:
    std::size_t index(const glm::vec2& p) const {
        auto cell = [](float v, float h) {
            const int c = static_cast<int>(std::floor((v + h) / (2.0f * h) * side));
            return std::clamp(c, 0, side - 1);
        };
        return static_cast<std::size_t>(cell(p.x, half.x) + side * cell(p.y, half.y));
    }
    glm::vec2 half;
};

struct MeshSize {
    std::size_t vertices = 0;
    std::size_t indices = 0;
    MeshSize& operator+=(const MeshSize& other) {
        vertices += other.vertices;
        indices += other.indices;
        return *this;
    }
};

// What the ninths from `first` up to `end` of a set hold.
MeshSize sizeOf(const Ninths& part, std::size_t first, std::size_t end) {
    MeshSize size;
    for (std::size_t m = first; m < end; ++m)
        size += {part.meshes[m].positions.size(), part.meshes[m].indices.size()};
    return size;
}

// Where a prop's own frame lies in the city: on the ground at its place, turned to its heading.
glm::mat4 placed(const CityDressing::Prop& prop, const glm::vec3& offset = glm::vec3(0.0f)) {
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {prop.position.x, 0.0f, prop.position.y});
    return at * glm::mat4_cast(CityBuilder::facing(prop.heading)) *
           glm::translate(glm::mat4(1.0f), offset);
}

void box(Mesh& into, const CityDressing::Prop& prop, const glm::vec3& size,
         const glm::vec3& middle) {
    into.append(Mesh::box(size), placed(prop, middle), true);
}

// Each ninth that has something, as its own object "<name><ninth>", with one material a
// submesh. Small things (the flat markings, the lamps) are cheaper drawn whole than in ninths:
// `whole` puts every ninth into one object "<name>".
void shown(SceneObject& root, const std::string& name, std::vector<Ninths>& parts,
           const std::vector<std::shared_ptr<Material>>& looks, bool whole = false) {
    const std::size_t ninths = parts.front().meshes.size();
    for (std::size_t n = 0; n < ninths; n += whole ? ninths : 1) {
        const std::size_t end = whole ? ninths : n + 1;
        // Each mesh built at its size: the city's are the largest the game makes.
        auto mesh = std::make_shared<Mesh>();
        MeshSize total;
        for (const Ninths& part : parts)
            total += sizeOf(part, n, end);
        mesh->reserve(total.vertices, total.indices);
        std::vector<std::shared_ptr<Material>> used;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            Mesh merged;
            const MeshSize size = sizeOf(parts[k], n, end);
            merged.reserve(size.vertices, size.indices);
            for (std::size_t m = n; m < end; ++m)
                if (!parts[k].meshes[m].indices.empty())
                    merged.append(parts[k].meshes[m], glm::mat4(1.0f), true);
            if (merged.indices.empty())
                continue;
            mesh->append(merged, glm::mat4(1.0f));
            used.push_back(looks[k]);
        }
        if (used.empty())
            continue;
        MeshRenderer& r =
            root.addChild(whole ? name : name + std::to_string(n)).add<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.materials = std::move(used);
    }
}

// A flat stripe a little over the asphalt.
void stripe(Mesh& into, const CityDressing::Stripe& s) {
    const glm::vec3 a = glm::vec3(s.along.x, 0.0f, s.along.y) * (0.5f * s.length);
    const glm::vec3 r =
        glm::normalize(glm::cross(glm::vec3(s.along.x, 0.0f, s.along.y), up)) * (0.5f * s.width);
    const glm::vec3 m(s.middle.x, markingLift, s.middle.y);
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), {m - a - r, m - a + r, m + a + r, m + a - r});
    into.normals.insert(into.normals.end(), 4, up);
    into.uvs.insert(into.uvs.end(), 4, glm::vec2(0.0f));
    into.indices.insert(into.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (into.submeshes.empty())
        into.submeshes.push_back({0, 0});
    into.submeshes.back().indexCount = static_cast<std::uint32_t>(into.indices.size());
}

void markings(SceneObject& root, const CityLayout& city, const CityDressing& d) {
    std::vector<Ninths> paint(1, Ninths(city.halfExtent));
    for (const auto* list : {&d.centreLines, &d.edgeLines, &d.zebras})
        for (const CityDressing::Stripe& s : *list)
            stripe(paint[0].at(s.middle), s);
    shown(root, "RoadMarkings", paint, {material("RoadPaint", {0.93f, 0.92f, 0.86f})}, true);
}

// A pole on the pavement with an arm over the road and the lamp at its end, which glows. The
// poles are street iron, drawn with the bins and the benches' frames.
void lights(SceneObject& root, const CityDressing& d, Ninths& iron, Mesh& solid) {
    std::vector<Ninths> lamps(1, iron.fresh());
    for (const CityDressing::Prop& p : d.lights) {
        Mesh& pole = iron.at(p.position);
        box(pole, p, {0.2f, poleHeight, 0.2f}, {0.0f, 0.5f * poleHeight, 0.0f});
        box(pole, p, {0.12f, 0.12f, armReach}, {0.0f, poleHeight - 0.1f, 0.5f * armReach});
        box(lamps[0].at(p.position), p, {0.4f, 0.16f, 0.8f},
            {0.0f, poleHeight - 0.24f, armReach - 0.3f});
        box(solid, p, {0.3f, poleHeight, 0.3f}, {0.0f, 0.5f * poleHeight, 0.0f});
    }
    shown(root, "StreetLamps", lamps, {material("LampGlow", {1.0f, 0.9f, 0.62f}, true)}, true);
}

// A parked car in a few boxes, as cheap to draw as a car can look: its body in one of two
// paints, the glasshouse on it and the tyres' dark band under it.
void parkedCars(SceneObject& root, const CityLayout& city, const CityDressing& d, Mesh& solid) {
    std::vector<Ninths> parts(paints.size() + 1, Ninths(city.halfExtent));
    for (const CityDressing::Prop& p : d.parkedCars) {
        box(parts[static_cast<std::size_t>(p.variant) % paints.size()].at(p.position), p,
            {1.8f, 0.64f, 4.2f}, {0.0f, 0.66f, 0.0f});
        Mesh& dark = parts.back().at(p.position);
        box(dark, p, {1.5f, 0.56f, 2.1f}, {0.0f, 1.26f, -0.25f});
        box(dark, p, {1.7f, 0.36f, 3.4f}, {0.0f, 0.18f, 0.0f});
        box(solid, p, {1.8f, 1.55f, 4.2f}, {0.0f, 0.78f, 0.0f});
    }
    std::vector<std::shared_ptr<Material>> looks;
    for (std::size_t i = 0; i < paints.size(); ++i)
        looks.push_back(material("ParkedPaint" + std::to_string(i), paints[i]));
    looks.push_back(material("ParkedGlass", {0.08f, 0.09f, 0.12f}));
    shown(root, "ParkedCars", parts, looks);
}

// Benches face the road with their backs to the buildings; bins stand beside them.
void furniture(SceneObject& root, const CityDressing& d, Ninths& iron, Mesh& solid) {
    std::vector<Ninths> wood(1, iron.fresh());
    for (const CityDressing::Prop& p : d.benches) {
        Mesh& seat = wood[0].at(p.position);
        box(seat, p, {1.8f, 0.5f, 0.5f}, {0.0f, 0.25f, 0.0f});
        box(seat, p, {1.8f, 0.4f, 0.07f}, {0.0f, 0.7f, -0.22f});
        box(solid, p, {1.8f, 1.0f, 0.6f}, {0.0f, 0.5f, 0.0f});
    }
    for (const CityDressing::Prop& p : d.bins) {
        box(iron.at(p.position), p, {0.56f, 0.92f, 0.56f}, {0.0f, 0.46f, 0.0f});
        box(solid, p, {0.6f, 0.96f, 0.6f}, {0.0f, 0.48f, 0.0f});
    }
    shown(root, "Benches", wood, {material("BenchWood", {0.55f, 0.36f, 0.2f})}, true);
}
} // namespace

void CityDressingBuilder::build(SceneObject& root, const CityLayout& city,
                                const CityDressing& dressing) {
    markings(root, city, dressing);
    Mesh solid;
    std::vector<Ninths> iron(1, Ninths(city.halfExtent));
    lights(root, dressing, iron[0], solid);
    furniture(root, dressing, iron[0], solid);
    shown(root, "StreetIron", iron, {material("StreetIron", {0.2f, 0.25f, 0.25f})});
    parkedCars(root, city, dressing, solid);
    if (solid.indices.empty())
        return;
    root.addChild("StreetProps").add<MeshCollider>(std::make_shared<Mesh>(std::move(solid)));
}

} // namespace rr
