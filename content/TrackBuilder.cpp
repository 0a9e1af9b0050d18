/*
 * Turns a track's computed layout into scene objects under its level: one road object with a drawn
 * mesh and a solid one, a trigger box for each zone, spinning hurdles, and the spawn, finish
 * camera and fall markers. Section edges from edgesOf() feed the road top, its sides and the kerbs
 * alike, so these meet exactly. A Palette made at the start of build() supplies most of the
 * materials. The dressing and the distant scenery are added last, by their own builders.
 */
#include "content/TrackBuilder.h"

#include "content/LevelScenery.h"
#include "content/LevelTheme.h"
#include "content/TrackDressing.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Trigger.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneObject.h"
#include "race/HurdleMover.h"
#include "race/SpeedBracker.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace rr {

namespace {

using Section = TrackLayout::Section;
using Kind = TrackLayout::ZoneKind;
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
// Thickness of the road slab, measured down from its surface; gate posts reach down by the same
// amount.
constexpr float slabDepth = 0.8f;
// The speed and stunt pads are narrowed by this on each side, so that they leave the kerbs
// showing.
constexpr float kerbWidth = 0.45f;
// Height of the centre of the hurdle bars above the road's edge; the bars are 0.35 thick, so they
// span about 0.73 to 1.08 m.
constexpr float armHeight = 0.9f;

std::shared_ptr<Material> material(const std::string& name, const glm::vec3& color,
                                   ProceduralTexture texture = ProceduralTexture::None,
                                   bool unlit = false) {
    return Material::make(name, color, texture, unlit);
}

// The look of one track, made once per build and shared by its pieces.
struct Palette {
    // The renderers share ownership of these materials, so the Palette itself may go when build()
    // returns.
    explicit Palette(const Track& t)
        : road(material("Road", t.roadColor * 2.2f, ProceduralTexture::Asphalt)),
          side(material("RoadSide", t.sideColor)),
          kerb(material("Kerb", {0.9f, 0.15f, 0.12f}, ProceduralTexture::Stripes)),
          gate(material("Gate", {1.0f, 0.8f, 0.1f}, ProceduralTexture::Stripes, true)),
          post(material("Post", {0.75f, 0.76f, 0.8f})),
          nitro(material("Nitro", {0.2f, 0.75f, 1.0f}, ProceduralTexture::None, true)),
          finish(material("Finish", {1.0f, 1.0f, 1.0f}, ProceduralTexture::Checker, true)),
          hurdle(material("Hurdle", {1.0f, 0.45f, 0.05f}, ProceduralTexture::Stripes)),
          arrow(material("PadArrow", {1.0f, 1.0f, 1.0f}, ProceduralTexture::None, true)) {
        finish->textureScale = {4.0f, 1.0f};
    }
    std::shared_ptr<Material> road, side, kerb, gate, post, nitro, finish, hurdle, arrow;
};

// The default branch stands for the stunt zone; zone() calls this for no kinds other than the
// three pads.
std::shared_ptr<Material> padMaterial(Kind kind) {
    switch (kind) {
    case Kind::SpeedUp:
        return material("SpeedUp", {0.1f, 1.0f, 0.35f}, ProceduralTexture::Stripes, true);
    case Kind::SlowDown:
        return material("SlowDown", {1.0f, 0.2f, 0.15f}, ProceduralTexture::Stripes, true);
    default:
        return material("Stunt", {0.8f, 0.3f, 1.0f}, ProceduralTexture::Stripes, true);
    }
}

// Flat chevrons along a speed zone: pointing ahead where it speeds the car up, back where it
// slows it down.
std::shared_ptr<const Mesh> padArrows(const TrackLayout::Zone& z, bool ahead) {
    auto arrows = std::make_shared<Mesh>();
    // Keeps the end chevrons 1.5 m inside the zone: a 12 m zone has them at -4.5, -1.5, 1.5 and
    // 4.5. The floor of 1 m still gives a very short zone one chevron.
    const float reach = std::max(1.0f, 0.5f * z.size.z - 1.5f);
    const float half = std::min(2.2f, 0.25f * z.size.x);
    // Mirrored by side below, a positive lean swings both outer ends back towards -z, so the tip
    // points along +z, the way the track runs.
    const float lean = glm::radians(ahead ? 35.0f : -35.0f);
    for (float at = -reach; at <= reach; at += 3.0f)
        for (float side : {-1.0f, 1.0f}) {
            const glm::mat4 stroke =
                glm::translate(glm::mat4(1.0f), {side * 0.5f * half, 0.0f, at}) *
                glm::rotate(glm::mat4(1.0f), side * lean, glm::vec3(0.0f, 1.0f, 0.0f));
            arrows->append(Mesh::box({half * 1.1f, 0.02f, 0.45f}), stroke,
                           !arrows->positions.empty());
        }
    return arrows;
}

// Quads in the vertex order of Mesh::box, counter-clockwise seen from outside.
void quad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& normal, float u0, float u1, float v0, float v1) {
    // Taken before the corners are added, as the indices count from the first of them.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Each quad has four corners of its own, so its normal and texture coordinates stay flat and
    // independent of its neighbours.
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
    // Corners a and b lie at the v1 end, c and d at the v0 end, so callers that tile along the
    // road pass the far edge first.
    m.uvs.insert(m.uvs.end(), {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void closeSubmesh(Mesh& m) {
    const auto count = static_cast<std::uint32_t>(m.indices.size());
    // A submesh takes all the indices added since the last one closed: with 600 closed and 1500
    // now present, it starts at 600 and holds 900. Close each part before adding the next.
    const std::uint32_t start =
        m.submeshes.empty() ? 0 : m.submeshes.back().firstIndex + m.submeshes.back().indexCount;
    m.submeshes.push_back({start, count - start});
}

// The corners of a section: its top edges and the slab's bottom edges.
struct Edges {
    glm::vec3 topLeft, topRight, bottomLeft, bottomRight, normal;
};

// The normal is along x across, which points up for a road heading +z with its right side at +x.
// The slab hangs down along that normal, so it keeps its thickness on slopes and banks.
Edges edgesOf(const Section& s, const glm::vec3& along) {
    const glm::vec3 across = s.across();
    const glm::vec3 normal = glm::normalize(glm::cross(along, across));
    const glm::vec3 half = across * (0.5f * s.width);
    return {s.middle - half, s.middle + half, s.middle - half - normal * slabDepth,
            s.middle + half - normal * slabDepth, normal};
}

std::vector<Edges> edgesOf(const TrackLayout::Run& run) {
    std::vector<Edges> edges;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // The direction at a section runs from the one before it to the one after, which smooths
        // bends; the first and last sections use their single neighbour.
        const glm::vec3 from = run[i == 0 ? 0 : i - 1].middle;
        const glm::vec3 to = run[i + 1 < run.size() ? i + 1 : i].middle;
        // A run of one section, or sections that coincide, has no direction to normalise, so +z
        // stands in and keeps NaN out of the mesh.
        const glm::vec3 along = glm::length(to - from) > 1e-4f ? glm::normalize(to - from)
                                                               : glm::vec3(0.0f, 0.0f, 1.0f);
        edges.push_back(edgesOf(run[i], along));
    }
    return edges;
}

void roadTop(Mesh& m, const TrackLayout& layout) {
    // Runs are meshed separately and never joined, which leaves the gaps between them open.
    for (const TrackLayout::Run& run : layout.runs) {
        const std::vector<Edges> e = edgesOf(run);
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            // The texture repeats every 8 m of the track's distance, so it flows on from quad to
            // quad: 16 to 24 m is v 2 to 3.
            const float v0 = run[i].distance / 8.0f;
            const float v1 = run[i + 1].distance / 8.0f;
            quad(m, e[i + 1].topLeft, e[i + 1].topRight, e[i].topRight, e[i].topLeft, e[i].normal,
                 0.0f, 1.0f, v0, v1);
        }
    }
}

void roadSides(Mesh& m, const TrackLayout& layout) {
    for (const TrackLayout::Run& run : layout.runs) {
        const std::vector<Edges> e = edgesOf(run);
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const Edges& b = e[i];
            const Edges& a = e[i + 1];
            const glm::vec3 right = run[i].across();
            // Right wall, left wall and underside. The near and far ends swap between the two
            // walls so that both face outwards.
            quad(m, a.bottomRight, b.bottomRight, b.topRight, a.topRight, right, 0, 1, 0, 1);
            quad(m, b.bottomLeft, a.bottomLeft, a.topLeft, b.topLeft, -right, 0, 1, 0, 1);
            quad(m, b.bottomLeft, b.bottomRight, a.bottomRight, a.bottomLeft, -b.normal, 0, 1, 0,
                 1);
        }
        // The end caps need two sections: with fewer, the size() - 2 below would wrap round or the
        // direction would have no length.
        if (run.size() < 2)
            continue;
        const Edges& s = e.front();
        const Edges& f = e.back();
        const glm::vec3 ahead = glm::normalize(run.back().middle - run[run.size() - 2].middle);
        const glm::vec3 behind = glm::normalize(run.front().middle - run[1].middle);
        // Caps the far and near ends of the run, so the slab looks solid, and is solid, where a
        // gap cuts it.
        quad(m, f.bottomLeft, f.bottomRight, f.topRight, f.topLeft, ahead, 0, 1, 0, 1);
        quad(m, s.bottomRight, s.bottomLeft, s.topLeft, s.topRight, behind, 0, 1, 0, 1);
    }
}

void kerbs(Mesh& m, const TrackLayout& layout) {
    for (const TrackLayout::Run& run : layout.runs) {
        const std::vector<Edges> e = edgesOf(run);
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const float v0 = run[i].distance / 3.0f;
            const float v1 = run[i + 1].distance / 3.0f;
            for (float side : {-1.0f, 1.0f}) {
                // The side's sign turns the inset inwards on both edges. The 2 cm lift along the
                // normal keeps the kerb from flickering against the road under it.
                auto edge = [&](std::size_t k, float inset) {
                    const Edges& x = e[k];
                    const glm::vec3 outer = side < 0 ? x.topLeft : x.topRight;
                    return outer - run[k].across() * (side * inset) + x.normal * 0.02f;
                };
                const glm::vec3 aOut = edge(i + 1, 0.0f), aIn = edge(i + 1, kerbWidth);
                const glm::vec3 bOut = edge(i, 0.0f), bIn = edge(i, kerbWidth);
                // On the left the outer edge is the left one, on the right it is the inner edge.
                // Swapping them keeps the winding of roadTop(), so both kerbs face up.
                if (side < 0)
                    quad(m, aOut, aIn, bIn, bOut, e[i].normal, 0, 1, v0, v1);
                else
                    quad(m, aIn, aOut, bOut, bIn, e[i].normal, 0, 1, v0, v1);
            }
        }
    }
}

void road(SceneObject& level, const TrackLayout& layout, const Palette& look) {
    auto shown = std::make_shared<Mesh>();
    roadTop(*shown, layout);
    closeSubmesh(*shown);
    roadSides(*shown, layout);
    closeSubmesh(*shown);
    kerbs(*shown, layout);
    closeSubmesh(*shown);
    // The collider leaves the kerbs out: they are only paint, and in the collider they would be a
    // second surface 2 cm above the road.
    auto solid = std::make_shared<Mesh>();
    roadTop(*solid, layout);
    roadSides(*solid, layout);
    closeSubmesh(*solid);

    SceneObject& o = level.addChild("Road");
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = shown;
    // One material per submesh, in the order they were closed above: top, sides, kerbs.
    r.materials = {look.road, look.side, look.kerb};
    o.add<MeshCollider>(solid);
}

// Heading only, in radians: zones and hurdles stand upright even where the road slopes or banks.
glm::quat facing(const Section& s) {
    return glm::angleAxis(s.heading, up);
}

SceneObject& placed(SceneObject& parent, const std::string& name, const glm::vec3& at,
                    const glm::quat& rotation) {
    SceneObject& o = parent.addChild(name);
    o.transform().localPosition = at;
    o.transform().localRotation = rotation;
    return o;
}

// Adds something to look at and nothing more: it has no collider, so cars drive through gate
// posts, banners and bottles.
void shape(SceneObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
           const std::shared_ptr<Material>& look, const glm::vec3& at) {
    SceneObject& o = placed(parent, name, at, glm::quat(1, 0, 0, 0));
    MeshRenderer& r = o.add<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials = {look};
}

std::shared_ptr<const Mesh> box(const glm::vec3& size) {
    return std::make_shared<Mesh>(Mesh::box(size));
}

// The section's middle lies on the road, so the box is raised by half its height to stand on it
// rather than sink halfway in.
SceneObject& triggerZone(SceneObject& level, const TrackLayout::Zone& z, const std::string& name,
                         const std::string& tag) {
    SceneObject& o = placed(level, name, z.at.middle, facing(z.at));
    o.setTag(tag);
    o.add<BoxCollider>(z.size, glm::vec3(0.0f, 0.5f * z.size.y, 0.0f));
    o.add<Trigger>();
    return o;
}

void gate(SceneObject& zone, float width, const std::shared_ptr<Material>& banner,
          const Palette& look, float height) {
    // Puts the posts clear of the road: for a width of 8, x is 4.8 and a post spans 4.45 to 5.15,
    // with the edge at 4.
    const float x = 0.5f * width + 0.8f;
    for (float side : {-1.0f, 1.0f})
        shape(zone, "Post", box({0.7f, height + slabDepth, 0.7f}), look.post,
              {side * x, 0.5f * (height - slabDepth), 0.0f});
    // Reaches the outer faces of both posts: 10.3 m wide for a road of 8.
    shape(zone, "Banner", box({2.0f * x + 0.7f, 1.2f, 0.5f}), banner, {0.0f, height, 0.0f});
}

// `checkpoints` is the running count for the whole track, raised before use, so the names run
// Checkpoint1, Checkpoint2 and so on in the layout's order.
void zone(SceneObject& level, const TrackLayout::Zone& z, const Palette& look, int& checkpoints) {
    switch (z.kind) {
    case Kind::Checkpoint: {
        SceneObject& o =
            triggerZone(level, z, "Checkpoint" + std::to_string(++checkpoints), "checkpoint");
        gate(o, z.at.width, look.gate, look, 4.2f);
        break;
    }
    case Kind::Nitro: {
        SceneObject& o = triggerZone(level, z, TrackBuilder::pickupName, "NOS");
        // Big, glowing and with a beacon over it, so it reads from far down the road.
        shape(o, "Bottle", std::make_shared<Mesh>(Mesh::cylinder(0.6f, 1.7f, 16)), look.nitro,
              {0.0f, 1.35f, 0.0f});
        shape(o, "Cap", box({0.6f, 0.35f, 0.6f}), look.post, {0.0f, 2.4f, 0.0f});
        shape(o, "Beacon", box({0.22f, 3.2f, 0.22f}), look.nitro, {0.0f, 4.3f, 0.0f});
        break;
    }
    case Kind::SpeedUp:
    case Kind::SlowDown:
    case Kind::Stunt: {
        const std::string name = z.kind == Kind::SpeedUp    ? "TriggerEnter"
                                 : z.kind == Kind::SlowDown ? "TriggerExit"
                                                            : "StuntZone";
        SceneObject& o =
            triggerZone(level, z, name, z.kind == Kind::Stunt ? "Enabler" : "Untagged");
        // Both speed zones carry the same component; what differs here is the object's name, the
        // pad's colour and the way the arrows point.
        if (z.kind != Kind::Stunt)
            o.add<SpeedBracker>();
        // The flat layers are stacked to avoid flicker: kerbs at 0.02 above the road, the pad at
        // 0.04, the arrows at 0.07.
        shape(o, "Pad", std::make_shared<Mesh>(Mesh::plane(z.size.x - 2.0f * kerbWidth, z.size.z)),
              padMaterial(z.kind), {0.0f, 0.04f, 0.0f});
        if (z.kind != Kind::Stunt)
            shape(o, "Arrows", padArrows(z, z.kind == Kind::SpeedUp), look.arrow,
                  {0.0f, 0.07f, 0.0f});
        break;
    }
    case Kind::Finish: {
        SceneObject& o = triggerZone(level, z, "Finish", "Finish");
        gate(o, z.at.width, look.finish, look, 5.0f);
        // Runs the full width of the road, so its 0.04 lift also has to clear the kerbs.
        shape(o, "FinishLine", std::make_shared<Mesh>(Mesh::plane(z.at.width, 2.0f)), look.finish,
              {0.0f, 0.04f, 0.0f});
        break;
    }
    }
}

void hurdle(SceneObject& level, const TrackLayout::Hurdle& h, const Palette& look) {
    const float half = 0.5f * h.at.width;
    // The pivot stands 0.7 m outside the road, so the arm is that much longer to sweep `reach`
    // metres in. With a width of 8 and a reach of 3, the pivot is 4.7 from the middle and the tip
    // comes to 1.0 from it.
    const float arm = 0.7f + h.reach;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 pivot = h.at.middle + h.at.across() * (side * (half + 0.7f));
        SceneObject& post = placed(level, "HurdlePost", pivot, facing(h.at));
        shape(post, "Pole", std::make_shared<Mesh>(Mesh::cylinder(0.25f, 2.2f, 12)), look.post,
              {0.0f, 0.3f, 0.0f});
        // The cross looks the same every 90 degrees, so starting the right one at 45 sets the two
        // sides half a step apart.
        const glm::quat start =
            facing(h.at) * glm::angleAxis(glm::radians(side > 0 ? 45.0f : 0.0f), up);
        // Placed under the level and not under the post, so the pole stands still while the arms
        // turn.
        SceneObject& arms = placed(level, "Hurdle", pivot + up * armHeight, start);
        // The sign makes the two sides turn opposite ways.
        arms.add<HurdleMover>().speed = side * h.speed;
        // Each bar runs through the pivot, so it is twice the arm's length, and two crossed bars
        // make four arms.
        const glm::vec3 along(2.0f * arm, 0.35f, 0.35f);
        const glm::vec3 across(0.35f, 0.35f, 2.0f * arm);
        arms.add<BoxCollider>(along);
        arms.add<BoxCollider>(across);
        // Kinematic, so the arms push cars but are not pushed, slowed or pulled down themselves.
        arms.add<RigidBody>(80.0f).setKinematic(true);
        auto cross = std::make_shared<Mesh>(Mesh::box(along));
        cross->append(Mesh::box(across), glm::mat4(1.0f), true);
        MeshRenderer& r = arms.add<MeshRenderer>();
        r.mesh = cross;
        r.materials = {look.hurdle};
    }
}

void markers(SceneObject& level, const TrackLayout& layout) {
    placed(level, "SpawnPoint", layout.spawn.position, layout.spawn.rotation);
    placed(level, "FinishCameraPos", layout.finishCamera.position, layout.finishCamera.rotation)
        .setTag("FinishCameraPos");
    // The fall zone spans the whole track well beyond its edges, a little below its lowest
    // point, and deep enough that no falling car passes through it between two ticks.
    constexpr float margin = 80.0f, below = 12.0f, depth = 40.0f;
    // The layout's bounds, low and high, must already cover the whole track, since the fall zone
    // is sized and centred from them alone.
    const glm::vec3 middle = 0.5f * (layout.low + layout.high);
    const glm::vec3 span = layout.high - layout.low;
    // The centre is half the depth under the zone's top: with the lowest point at 0, the zone
    // spans -12 to -52.
    SceneObject& fall =
        placed(level, "FallZone", {middle.x, layout.low.y - below - 0.5f * depth, middle.z},
               glm::quat(1, 0, 0, 0));
    fall.setTag("gameover");
    fall.add<BoxCollider>(glm::vec3(span.x + 2.0f * margin, depth, span.z + 2.0f * margin));
    fall.add<Trigger>();
}

} // namespace

void TrackBuilder::build(SceneObject& level, const Track& track, const TrackLayout& layout) {
    // Made afresh for each build from the track's own road and side colours.
    const Palette look(track);
    road(level, layout, look);
    int checkpoints = 0;
    for (const TrackLayout::Zone& z : layout.zones)
        zone(level, z, look, checkpoints);
    for (const TrackLayout::Hurdle& h : layout.hurdles)
        hurdle(level, h, look);
    markers(level, layout);
    TrackDressing::build(level, track, layout);
    // Needs no result from the steps above: it works out the theme again from the track and adds
    // its own child to the level.
    LevelScenery::build(level, track, layout);
}

// Works out the whole theme and returns its sky alone, without the silhouettes, which
// LevelScenery::build() adds to its own copy.
Sky TrackBuilder::skyOf(const Track& track) {
    return LevelTheme::of(track).sky;
}

} // namespace rr
