#include "content/CarBodyMesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace rr {

namespace {

using Shape = CarBodyMesh::Shape;
using Slot = CarBodyMesh::Slot;
using Ring = std::vector<glm::vec3>;

glm::mat4 at(const glm::vec3& position, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (yawDegrees != 0.0f)
        m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return m;
}

// A box of `thickness` square from a to b: pillars and struts.
glm::mat4 beam(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 along = b - a;
    const float length = glm::length(along);
    const glm::vec3 z = along / std::max(length, 1e-6f);
    const glm::vec3 helper = std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, z));
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0);
    m[1] = glm::vec4(y, 0);
    m[2] = glm::vec4(z * length, 0);
    m[3] = glm::vec4((a + b) * 0.5f, 1);
    return m;
}

// Lathe meshes turn about y; a wheel turns about x. This turn takes y to x with the profile's
// radius going up at angle 0 and forward at a quarter turn.
const glm::mat4 axleAlongX = [] {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(0, 1, 0, 0);
    m[1] = glm::vec4(1, 0, 0, 0);
    m[2] = glm::vec4(0, 0, -1, 0);
    return m;
}();

// Builds a mesh from pieces grouped by material slot, each slot one submesh in slot order.
class Pieces {
  public:
    void add(Slot slot, const Mesh& piece, const glm::mat4& where) {
        slots[slot].append(piece, where, !slots[slot].positions.empty());
    }
    Mesh finish() const {
        Mesh mesh;
        std::size_t vertices = 0;
        std::size_t indices = 0;
        for (const Mesh& slot : slots) {
            vertices += slot.positions.size();
            indices += slot.indices.size();
        }
        mesh.reserve(vertices, indices);
        for (const Mesh& slot : slots)
            if (!slot.positions.empty())
                mesh.append(slot, glm::mat4(1.0f));
        return mesh;
    }

  private:
    std::array<Mesh, CarBodyMesh::SlotCount> slots;
};

// An ease from 0 to 1, flat at both ends: the bonnet leaves the deck and meets the nose
// without a crease.
float ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The body's outline along the car: its top, its bottom and its half width at z.
struct Station {
    float z, bottom, top, half;
};

float bottomOf(const Shape& s) {
    // The sills reach below the solid body as sills and valances do, so the car sits on its
    // wheels rather than above them.
    return -s.body.y * 0.5f - 0.14f;
}

Station stationAt(const Shape& s, float z) {
    const float half = s.body.z * 0.5f;
    const float deck = CarBodyMesh::deck(s);
    const float low = bottomOf(s);
    const float rise = deck - low;
    float top = deck;
    if (z > half - s.noseLength)
        top -=
            rise * s.noseDrop * ease((z - (half - s.noseLength)) / std::max(s.noseLength, 0.01f));
    if (z < -half + s.tailLength)
        top -= rise * s.tailDrop * ease((-half + s.tailLength - z) / std::max(s.tailLength, 0.01f));
    // The corners are rounded off in plan: narrower over the last half metre at either end,
    // and the bumpers' undercut lifts the bottom there.
    const float fromEnd = half - std::abs(z);
    const float end = 1.0f - std::clamp(fromEnd / 0.5f, 0.0f, 1.0f);
    const float taper = (z > 0 ? 0.14f : 0.08f) * end * end;
    return {z, low + 0.06f * end * end, top, s.body.x * 0.5f * (1.0f - taper)};
}

// The section at a station: a flat floor with chamfered edges, upright sides to the shoulder,
// the shoulders leaning in and rounded off towards the top. Counter-clockwise seen from ahead.
Ring section(const Shape& s, const Station& st) {
    const float w = st.half;
    const float b = st.bottom;
    const float t = std::max(st.top, b + 0.1f);
    const float c = 0.05f;
    const float shoulder = b + (t - b) * 0.55f;
    const float lean = 0.04f + 0.06f * s.roundness;
    const float wt = w - lean;
    const float r = std::clamp(s.roundness * 0.22f, 0.02f, std::min(t - shoulder, wt) * 0.9f);
    const float k = 0.2929f * r; // r (1 - cos 45)
    return {{-w + c, b, st.z},   {w - c, b, st.z},     {w, b + c, st.z},
            {w, shoulder, st.z}, {wt, t - r, st.z},    {wt - k, t - k, st.z},
            {wt - r, t, st.z},   {-(wt - r), t, st.z}, {-(wt - k), t - k, st.z},
            {-wt, t - r, st.z},  {-w, shoulder, st.z}, {-w, b + c, st.z}};
}

// Stations closer together where the outline bends: the bonnet and boot and the last half
// metre at either end.
std::vector<float> stationsOf(const Shape& s) {
    const float half = s.body.z * 0.5f;
    std::vector<float> zs;
    const auto span = [&](float from, float to, int count) {
        for (int i = 0; i < count; ++i)
            zs.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(count));
    };
    const float tailEnd = -half + std::max(s.tailLength, 0.5f);
    const float noseStart = half - std::max(s.noseLength, 0.5f);
    span(-half, tailEnd, 5);
    span(tailEnd, noseStart, 3);
    span(noseStart, half, 6);
    zs.push_back(half);
    return zs;
}

void addShell(Pieces& p, const Shape& s) {
    std::vector<Ring> rings;
    for (float z : stationsOf(s))
        rings.push_back(section(s, stationAt(s, z)));
    p.add(CarBodyMesh::Paint, Mesh::loft(rings, true, true), glm::mat4(1.0f));
    // A dark sill along each side between the wheels.
    const float rear = s.rearAxle + s.wheelRadius + 0.05f;
    const float front = s.frontAxle - s.wheelRadius - 0.05f;
    for (float side : {-1.0f, 1.0f})
        p.add(CarBodyMesh::Trim, Mesh::box({0.03f, 0.1f, front - rear}),
              at({side * (s.body.x * 0.5f + 0.005f), bottomOf(s) + 0.1f, (front + rear) * 0.5f}));
}

// The glasshouse: glass all round, a painted roof, and pillars where the glass meets.
void addCabin(Pieces& p, const Shape& s) {
    const float roofRear = s.cabinZ - s.cabin.z * 0.5f;
    const float roofFront = s.cabinZ + s.cabin.z * 0.5f;
    const float half = s.body.z * 0.5f;
    const float rearBase = std::max(roofRear - s.rearRake, -half + 0.15f);
    const float frontBase = std::min(roofFront + s.screenRake, half - 0.2f);
    const float roof = CarBodyMesh::deck(s) + s.cabin.y;
    // On the flat of the deck, inside the rounded shoulders; its foot sunk a little into the
    // paint so no gap shows where the shoulder curves away.
    const float lean = 0.04f + 0.06f * s.roundness;
    const float shoulder = std::clamp(s.roundness * 0.22f, 0.02f, 0.3f);
    const float baseHalf =
        std::min(s.cabin.x * 0.5f + 0.04f, s.body.x * 0.5f - lean - shoulder * 0.5f);
    const float roofHalf = baseHalf - s.tumblehome;
    const auto baseAt = [&](float z) { return stationAt(s, z).top - 0.04f; };
    const auto ring = [&](float z, float y) {
        const float base = baseAt(z);
        const float round = std::min(0.05f, (y - base) * 0.3f);
        return Ring{{baseHalf, base, z},       {roofHalf, y - round, z},
                    {roofHalf - round, y, z},  {-(roofHalf - round), y, z},
                    {-roofHalf, y - round, z}, {-baseHalf, base, z}};
    };
    p.add(CarBodyMesh::Glass,
          Mesh::loft({ring(rearBase, baseAt(rearBase)), ring(roofRear, roof), ring(roofFront, roof),
                      ring(frontBase, baseAt(frontBase))},
                     false, false),
          glm::mat4(1.0f));
    // The roof panel, a little proud of the glass.
    const auto panel = [&](float z) {
        return Ring{{roofHalf + 0.01f, roof - 0.05f, z},
                    {roofHalf - 0.04f, roof + 0.015f, z},
                    {-(roofHalf - 0.04f), roof + 0.015f, z},
                    {-(roofHalf + 0.01f), roof - 0.05f, z}};
    };
    const float lip = 0.03f;
    p.add(CarBodyMesh::Paint,
          Mesh::loft({panel(roofRear - lip), panel(roofFront + lip)}, true, true), glm::mat4(1.0f));
    // Pillars in the paint: at the windscreen, between the doors and at the rear window.
    const Mesh pillar = Mesh::box({0.07f, 0.05f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 aFoot{side * (baseHalf - 0.02f), baseAt(frontBase), frontBase};
        const glm::vec3 aHead{side * (roofHalf - 0.01f), roof - 0.02f, roofFront};
        p.add(CarBodyMesh::Paint, pillar, beam(aFoot, aHead));
        const glm::vec3 cFoot{side * (baseHalf - 0.02f), baseAt(rearBase), rearBase};
        const glm::vec3 cHead{side * (roofHalf - 0.01f), roof - 0.02f, roofRear};
        p.add(CarBodyMesh::Paint, pillar,
              beam(cFoot, cHead) * glm::scale(glm::mat4(1.0f), {1.6f, 1.0f, 1.0f}));
        const float bZ = s.cabinZ - s.cabin.z * 0.1f;
        p.add(CarBodyMesh::Paint, pillar,
              beam({side * (baseHalf + 0.005f), baseAt(bZ), bZ},
                   {side * (roofHalf + 0.005f), roof - 0.02f, bZ}));
    }
}

// A flared arch over each wheel and a dark well behind it, so the wheels sit in the body.
void addArches(Pieces& p, const Shape& s) {
    const float r = s.wheelRadius;
    const float w = s.wheelWidth;
    // The arch's outline across the car (radius, x along the axle), turned over the top of the
    // wheel: a lip standing out from the side, stopping short of the axle's height so the tyres
    // still show from behind, where the race camera sits.
    const Mesh flare =
        Mesh::lathe({{r + 0.04f, -w * 0.5f - 0.04f},
                     {r + 0.13f, -w * 0.5f - 0.04f},
                     {r + 0.13f, w * 0.5f + 0.02f},
                     {r + 0.06f, w * 0.5f + 0.05f},
                     {r + 0.04f, w * 0.5f + 0.05f},
                     {r + 0.04f, -w * 0.5f - 0.04f}},
                    10, -glm::half_pi<float>() * 0.62f, glm::half_pi<float>() * 0.62f);
    const Mesh well = Mesh::lathe({{r + 0.05f, 0.0f}, {0.0f, 0.0f}}, 12, -glm::half_pi<float>(),
                                  glm::half_pi<float>());
    for (float z : {s.frontAxle, s.rearAxle})
        for (float side : {-1.0f, 1.0f}) {
            // The lathe's x runs outward on either side: mirrored on the left, turned about
            // the vertical so its faces still point out.
            const glm::mat4 place =
                at({side * s.wheelX, s.wheelY + 0.04f, z}, side > 0 ? 0.0f : 180.0f);
            p.add(CarBodyMesh::Paint, flare, place * axleAlongX);
            p.add(CarBodyMesh::Trim, well,
                  at({side * (s.body.x * 0.5f + 0.004f), s.wheelY + 0.04f, z},
                     side > 0 ? 0.0f : 180.0f) *
                      axleAlongX);
        }
}

void addLightsAndBumpers(Pieces& p, const Shape& s) {
    const float half = s.body.z * 0.5f;
    const Station nose = stationAt(s, half);
    const Station tail = stationAt(s, -half);
    const float headY = nose.bottom + (nose.top - nose.bottom) * 0.68f;
    const float tailY = tail.bottom + (tail.top - tail.bottom) * 0.72f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (nose.half - 0.26f);
        if (s.lamps == CarBodyMesh::Lamps::Round)
            p.add(CarBodyMesh::HeadLight, Mesh::cylinder(0.1f, 0.06f, 14),
                  glm::rotate(at({x, headY, half + 0.01f}), glm::radians(90.0f), {1, 0, 0}));
        else
            p.add(CarBodyMesh::HeadLight, Mesh::box({0.42f, 0.08f, 0.06f}),
                  at({x, headY + 0.02f, half + 0.005f}, side * -8.0f));
        const float tx = side * (tail.half - 0.2f);
        switch (s.tailLamps) {
        case CarBodyMesh::TailLamps::Tall:
            p.add(CarBodyMesh::TailLight, Mesh::box({0.14f, 0.24f, 0.06f}),
                  at({tx + side * 0.04f, tailY - 0.04f, -half - 0.005f}));
            break;
        case CarBodyMesh::TailLamps::Pair:
            for (float dx : {0.0f, -0.17f})
                p.add(CarBodyMesh::TailLight, Mesh::cylinder(0.07f, 0.06f, 12),
                      glm::rotate(at({tx + side * dx, tailY, -half - 0.005f}), glm::radians(90.0f),
                                  {1, 0, 0}));
            break;
        case CarBodyMesh::TailLamps::Bar:
            break;
        }
    }
    if (s.tailLamps == CarBodyMesh::TailLamps::Bar)
        p.add(CarBodyMesh::TailLight, Mesh::box({tail.half * 2.0f - 0.3f, 0.07f, 0.06f}),
              at({0, tailY, -half - 0.005f}));
    // The grille between the headlights, the bumpers low at either end.
    p.add(CarBodyMesh::Trim, Mesh::box({nose.half * 2.0f * 0.42f, 0.13f, 0.04f}),
          at({0, headY - 0.06f, half + 0.004f}));
    // The bumpers stop inside the tyres, which show past them.
    const float bumperHalf = std::min(tail.half, s.wheelX - s.wheelWidth * 0.5f - 0.02f);
    for (const Station& end : {nose, tail}) {
        const float z = end.z > 0 ? half + 0.03f : -half - 0.03f;
        p.add(CarBodyMesh::Trim, Mesh::box({bumperHalf * 2.0f, 0.15f, 0.14f}),
              at({0, end.bottom + 0.1f, z}));
    }
}

void addWing(Pieces& p, const Shape& s) {
    const float back = -s.body.z * 0.5f + 0.2f;
    const float top = stationAt(s, back).top;
    if (s.wing == CarBodyMesh::Wing::Lip) {
        p.add(CarBodyMesh::Paint, Mesh::wedge({s.body.x * 0.86f, 0.07f, 0.25f}),
              at({0, top + 0.03f, back}));
    } else if (s.wing == CarBodyMesh::Wing::High) {
        for (float side : {-1.0f, 1.0f})
            p.add(CarBodyMesh::Trim, Mesh::box({0.06f, 0.3f, 0.12f}),
                  at({side * s.body.x * 0.32f, top + 0.15f, back}));
        p.add(CarBodyMesh::Paint, Mesh::box({s.body.x * 0.96f, 0.05f, 0.38f}),
              at({0, top + 0.32f, back}));
        for (float side : {-1.0f, 1.0f})
            p.add(CarBodyMesh::Trim, Mesh::box({0.03f, 0.16f, 0.42f}),
                  at({side * s.body.x * 0.48f, top + 0.3f, back}));
    }
}

void addExtra(Pieces& p, const Shape& s) {
    const float top = CarBodyMesh::deck(s);
    const float half = s.body.z * 0.5f;
    switch (s.extra) {
    case CarBodyMesh::Extra::None:
        break;
    case CarBodyMesh::Extra::Stripes:
        // Twin stripes over the bonnet, roof and boot, following the body's top line.
        for (float side : {-0.18f, 0.18f}) {
            std::vector<Ring> rings;
            for (float z : stationsOf(s)) {
                const float y = stationAt(s, z).top + 0.006f;
                rings.push_back({{side + 0.08f, y, z}, {side - 0.08f, y, z}});
            }
            p.add(CarBodyMesh::Stripe, Mesh::loft(rings, false, false), glm::mat4(1.0f));
        }
        break;
    case CarBodyMesh::Extra::PickupBed: {
        // The open load bed behind the cab: a dark floor inside a painted rim.
        const float bedLength = half - (s.cabinZ - s.cabin.z * 0.5f) - 0.15f;
        const float bedZ = -half + 0.1f + bedLength * 0.5f;
        p.add(CarBodyMesh::Trim, Mesh::box({s.body.x - 0.16f, 0.02f, bedLength}),
              at({0, top + 0.01f, bedZ}));
        for (float side : {-1.0f, 1.0f})
            p.add(CarBodyMesh::Paint, Mesh::box({0.08f, 0.22f, bedLength}),
                  at({side * (s.body.x * 0.5f - 0.1f), top + 0.11f, bedZ}));
        p.add(CarBodyMesh::Paint, Mesh::box({s.body.x - 0.16f, 0.22f, 0.08f}),
              at({0, top + 0.11f, -half + 0.08f}));
        break;
    }
    case CarBodyMesh::Extra::RallyBar: {
        // Spot lights on a bar over the windscreen.
        const float roof = top + s.cabin.y;
        const float front = s.cabinZ + s.cabin.z * 0.5f;
        p.add(CarBodyMesh::Trim, Mesh::box({s.cabin.x * 0.8f, 0.05f, 0.08f}),
              at({0, roof + 0.04f, front - 0.05f}));
        for (float x : {-0.45f, -0.15f, 0.15f, 0.45f})
            p.add(CarBodyMesh::HeadLight, Mesh::cylinder(0.07f, 0.06f, 12),
                  glm::rotate(at({x * s.cabin.x, roof + 0.1f, front}), glm::radians(90.0f),
                              glm::vec3(1, 0, 0)));
        break;
    }
    case CarBodyMesh::Extra::Intakes:
        // Dark side intakes ahead of the rear wheels and a bonnet vent.
        for (float side : {-1.0f, 1.0f})
            p.add(CarBodyMesh::Trim, Mesh::box({0.03f, s.body.y * 0.3f, 0.55f}),
                  at({side * (s.body.x * 0.5f + 0.004f), -s.body.y * 0.05f,
                      s.rearAxle + s.wheelRadius + 0.45f}));
        p.add(CarBodyMesh::Trim, Mesh::box({s.body.x * 0.35f, 0.02f, 0.4f}),
              at({0, stationAt(s, half - s.noseLength * 0.5f).top + 0.005f,
                  half - s.noseLength * 0.5f}));
        break;
    }
}

} // namespace

Mesh CarBodyMesh::body(const Shape& shape) {
    Pieces p;
    addShell(p, shape);
    addCabin(p, shape);
    addArches(p, shape);
    addLightsAndBumpers(p, shape);
    addWing(p, shape);
    addExtra(p, shape);
    return p.finish();
}

Mesh CarBodyMesh::wheel(const Shape& shape) {
    const float r = shape.wheelRadius;
    const float w = shape.wheelWidth * 0.5f;
    const float rim = r * 0.62f;
    // The tyre's outline across the tread, rounded at its shoulders, and the dark dish of the
    // rim inside it; then the rim's bright lip, its hub and five spokes on either face, which
    // is what shows the wheel turning.
    // Few facets: there are four wheels to a car and software GL pays for every vertex.
    Mesh tyre = Mesh::lathe(
        {{rim, -w}, {r - 0.04f, -w}, {r, -w + 0.05f}, {r, w - 0.05f}, {r - 0.04f, w}, {rim, w}},
        16);
    tyre.append(Mesh::cylinder(rim, shape.wheelWidth - 0.06f, 12), glm::mat4(1.0f), true);
    Mesh metal = Mesh::lathe({{rim - 0.035f, -w + 0.015f},
                              {rim, -w + 0.015f},
                              {rim, w - 0.015f},
                              {rim - 0.035f, w - 0.015f}},
                             12);
    metal.append(Mesh::cylinder(rim * 0.24f, shape.wheelWidth - 0.01f, 8), glm::mat4(1.0f), true);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
        for (float face : {-1.0f, 1.0f}) {
            const glm::vec3 y{0.0f, face * (w - 0.045f), 0.0f};
            metal.append(Mesh::box({0.07f, 0.04f, 1.0f}),
                         beam(y + out * rim * 0.15f, y + out * (rim - 0.02f)), true);
        }
    }
    Mesh wheel;
    wheel.reserve(tyre.positions.size() + metal.positions.size(),
                  tyre.indices.size() + metal.indices.size());
    wheel.append(tyre, axleAlongX);
    wheel.append(metal, axleAlongX);
    return wheel;
}

} // namespace rr
