#include "content/TrackDressing.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SignAtlas.h"
#include "platform/runtime/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace rr {

namespace {

using Section = TrackLayout::Section;
using Sign = TrackDressing::Sign;
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
constexpr float postSpacing = 36.0f;
constexpr float chevronSpacing = 15.0f;
constexpr int chevronsPerBend = 4;
constexpr float kerbWidth = 0.45f; // the builder's kerb, which the ramp stripes sit inside
constexpr float stripeWidth = 0.9f;
constexpr float lipLength = 1.6f;

using Swatch = SignAtlas::Swatch;

// Both read their colours from the signs' texture, white so as not to tint them.
std::shared_ptr<Material> material(const std::string& name, bool unlit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->unlit = unlit;
    m->texture = ProceduralTexture::Signs;
    return m;
}

// The section nearest a distance along the line, over every run.
const Section& sectionAt(const TrackLayout& layout, float distance) {
    const Section* best = &layout.runs.front().front();
    for (const TrackLayout::Run& run : layout.runs)
        for (const Section& s : run)
            if (std::abs(s.distance - distance) < std::abs(best->distance - distance))
                best = &s;
    return *best;
}

glm::mat4 standing(const glm::vec3& at, float heading) {
    return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(glm::angleAxis(heading, up));
}

// How a piece is painted from the signs' texture: one plain colour, or its own uvs moved onto
// the stripes or the checker.
struct Paint {
    enum class Kind { Plain, Stripes, Checker };
    Kind kind = Kind::Plain;
    Swatch swatch = Swatch::Ink;

    static Paint plain(Swatch s) { return {Kind::Plain, s}; }
    static Paint stripes() { return {Kind::Stripes}; }
    static Paint checker() { return {Kind::Checker}; }

    glm::vec2 at(const glm::vec2& uv) const {
        switch (kind) {
        case Kind::Stripes:
            return SignAtlas::stripes(uv.y);
        case Kind::Checker:
            return SignAtlas::checker(uv);
        case Kind::Plain:
            break;
        }
        return SignAtlas::swatch(swatch);
    }
};

// Appends a piece to the one submesh of its material, its uvs painted.
void addPiece(Mesh& into, Mesh piece, const glm::mat4& where, const Paint& paint) {
    for (glm::vec2& uv : piece.uvs)
        uv = paint.at(uv);
    into.append(piece, where, !into.positions.empty());
}

void addBox(Mesh& into, const glm::vec3& size, const glm::mat4& where, const Paint& paint) {
    addPiece(into, Mesh::box(size), where, paint);
}

// A board's face or mark: one quad facing -z, towards the driver coming up to it. Four corners
// where a box has twenty-four; a software renderer pays for each.
void addFace(Mesh& into, float width, float height, const glm::mat4& where, const Paint& paint) {
    Mesh face;
    const float x = 0.5f * width, y = 0.5f * height;
    face.positions = {{-x, -y, 0.0f}, {x, -y, 0.0f}, {x, y, 0.0f}, {-x, y, 0.0f}};
    face.normals.assign(4, glm::vec3(0.0f, 0.0f, -1.0f));
    face.uvs = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    face.indices = {0, 2, 1, 0, 3, 2};
    face.submeshes = {{0, 6}};
    addPiece(into, std::move(face), where, paint);
}

// A stretch of road's dressing in two meshes, each one draw: what glows (reflectors, chevron
// boards, the start arch's beam) and what the light falls on (poles, marks, hazard stripes).
struct Parts {
    Mesh glow, paint;
};

// The dressing in stretches of the road, each its own object, so that what lies behind the
// camera or past the fog is left out of a frame as a whole.
constexpr float chunkLength = 200.0f;
class Chunks {
  public:
    Parts& at(float distance) {
        return parts[static_cast<int>(std::floor(std::max(0.0f, distance) / chunkLength))];
    }
    std::map<int, Parts> parts;
};

Sign signAt(const TrackLayout& layout, Sign::Kind kind, float distance, float side) {
    const Section& s = sectionAt(layout, distance);
    const glm::vec3 at = s.middle + s.right() * (side * (0.5f * s.width + 0.9f));
    return {kind, at, s.heading, side, distance};
}

void gapSigns(const TrackLayout& layout, std::vector<Sign>& out) {
    for (std::size_t r = 0; r + 1 < layout.runs.size(); ++r) {
        const TrackLayout::Run& run = layout.runs[r];
        if (run.empty())
            continue;
        const float gap = run.back().distance;
        const float from = run.front().distance;
        for (float before : {TrackDressing::gapWarningNear, TrackDressing::gapWarningFar}) {
            // A short run between two gaps keeps its boards on itself.
            const float d = std::max(from + 1.0f, gap - before);
            for (float side : {-1.0f, 1.0f}) {
                Sign sign = signAt(layout, Sign::Kind::Gap, d, side);
                sign.gapAt = gap;
                out.push_back(sign);
            }
            if (gap - from < TrackDressing::gapWarningFar)
                break;
        }
    }
}

void bendSigns(const Track& track, const TrackLayout& layout, std::vector<Sign>& out) {
    for (std::size_t i = 0; i < track.pieces.size() && i < layout.pieceStarts.size(); ++i) {
        const TrackPiece& p = track.pieces[i];
        const bool bend = p.kind == TrackPiece::Kind::Curve || p.kind == TrackPiece::Kind::Banked;
        if (!bend || p.angle == 0.0f)
            continue;
        const float turn = p.angle > 0.0f ? 1.0f : -1.0f;
        const float start = layout.pieceStarts[i];
        const float end =
            i + 1 < layout.pieceStarts.size() ? layout.pieceStarts[i + 1] : layout.finishDistance;
        // The boards stand on the outside of the turn, where the driver's eye goes.
        auto place = [&](float d) {
            Sign sign = signAt(layout, Sign::Kind::Bend, d, -turn);
            sign.turn = turn;
            out.push_back(sign);
        };
        place(std::max(0.0f, start - TrackDressing::bendWarning));
        for (int k = 0; k < chevronsPerBend && start + k * chevronSpacing < end; ++k)
            place(start + k * chevronSpacing);
    }
}

void pole(Parts& parts, const glm::mat4& base, float height) {
    addBox(parts.paint, {0.14f, height, 0.14f},
           base * glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * height - 0.3f, 0.0f}),
           Paint::plain(Swatch::Ink));
}

// The driver comes from -z of the board's own frame, so its face and its ink are on that side.
void gapBoard(Chunks& chunks, const Sign& s) {
    Parts& parts = chunks.at(s.distance);
    const glm::mat4 base = standing(s.at, s.heading);
    pole(parts, base, 2.6f);
    auto at = [&](float x, float y, float z) {
        return base * glm::translate(glm::mat4(1.0f), {x, y, z});
    };
    addFace(parts.paint, 2.4f, 1.2f, at(0.0f, 1.9f, -0.08f), Paint::stripes());
    addFace(parts.glow, 2.5f, 0.16f, at(0.0f, 2.56f, -0.09f), Paint::plain(Swatch::Reflector));
    // "!": a bar and a dot.
    addFace(parts.paint, 0.24f, 0.6f, at(0.0f, 2.05f, -0.1f), Paint::plain(Swatch::Ink));
    addFace(parts.paint, 0.24f, 0.2f, at(0.0f, 1.55f, -0.1f), Paint::plain(Swatch::Ink));
}

void chevronBoard(Chunks& chunks, const Sign& s) {
    Parts& parts = chunks.at(s.distance);
    const glm::mat4 base = standing(s.at, s.heading);
    pole(parts, base, 1.4f);
    const glm::mat4 face = base * glm::translate(glm::mat4(1.0f), {0.0f, 1.5f, 0.0f});
    addFace(parts.glow, 1.3f, 0.9f, face * glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.08f}),
            Paint::plain(Swatch::Chevron));
    // ">" for a right turn, "<" for a left one: two strokes meeting on the turn's side.
    const float lean = glm::radians(40.0f) * s.turn;
    for (float half : {1.0f, -1.0f}) {
        const glm::mat4 stroke = face *
                                 glm::translate(glm::mat4(1.0f), {0.0f, 0.15f * half, -0.1f}) *
                                 glm::rotate(glm::mat4(1.0f), lean * half, {0.0f, 0.0f, 1.0f});
        addFace(parts.paint, 0.17f, 0.46f, stroke, Paint::plain(Swatch::Ink));
    }
}

void edgePosts(const TrackLayout& layout, Chunks& chunks) {
    for (const TrackLayout::Run& run : layout.runs) {
        float next = run.empty() ? 0.0f : run.front().distance;
        for (const Section& s : run) {
            if (s.distance < next)
                continue;
            next = s.distance + postSpacing;
            Parts& parts = chunks.at(s.distance);
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec3 at = s.middle + s.right() * (side * (0.5f * s.width + 0.35f));
                // One glowing box a post: each vertex costs a software renderer its share.
                addBox(parts.glow, {0.16f, 1.0f, 0.16f},
                       standing(at, s.heading) *
                           glm::translate(glm::mat4(1.0f), {0.0f, 0.2f, 0.0f}),
                       Paint::plain(Swatch::Reflector));
            }
        }
    }
}

// A flat strip of hazard stripes on the road between two sections, `from` and `to` across it
// (0 the left edge, the width the right one), a little above the surface.
void strip(Mesh& m, const Section& a, const Section& b, float from, float to) {
    const glm::vec3 along = b.middle - a.middle;
    if (glm::length(along) < 1e-4f)
        return;
    const glm::vec3 normal = glm::normalize(glm::cross(glm::normalize(along), a.across()));
    auto point = [&](const Section& s, float x) {
        return s.middle + s.across() * (x - 0.5f * s.width) + normal * 0.03f;
    };
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(),
                       {point(b, from), point(b, to), point(a, to), point(a, from)});
    m.normals.insert(m.normals.end(), 4, normal);
    const glm::vec2 v0 = SignAtlas::stripes(a.distance / 2.0f);
    const glm::vec2 v1 = SignAtlas::stripes(b.distance / 2.0f);
    m.uvs.insert(m.uvs.end(), {v1, v1, v0, v0});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void rampStripes(const Track& track, const TrackLayout& layout, Chunks& chunks) {
    for (std::size_t i = 0; i < track.pieces.size() && i < layout.pieceStarts.size(); ++i) {
        const TrackPiece& p = track.pieces[i];
        if (p.kind != TrackPiece::Kind::Ramp || p.rise <= 0.0f)
            continue;
        const float start = layout.pieceStarts[i];
        const float end = start + p.length;
        for (const TrackLayout::Run& run : layout.runs)
            for (std::size_t k = 0; k + 1 < run.size(); ++k) {
                const Section& a = run[k];
                const Section& b = run[k + 1];
                if (a.distance < start - 0.01f || b.distance > end + 0.01f)
                    continue;
                Mesh& hazard = chunks.at(a.distance).paint;
                strip(hazard, a, b, kerbWidth, kerbWidth + stripeWidth);
                strip(hazard, a, b, a.width - kerbWidth - stripeWidth, a.width - kerbWidth);
            }
    }
}

// The last stretch of road before every gap, striped across: where the jump leaves.
void lips(const TrackLayout& layout, Chunks& chunks) {
    for (std::size_t r = 0; r + 1 < layout.runs.size(); ++r) {
        const TrackLayout::Run& run = layout.runs[r];
        if (run.size() < 2)
            continue;
        const Section& last = run.back();
        const Section& before = run[run.size() - 2];
        const glm::vec3 back = before.middle - last.middle;
        const float length = glm::length(back);
        if (length < 1e-4f)
            continue;
        Section from = last;
        const float t = std::min(1.0f, lipLength / length);
        from.middle = last.middle + back * t;
        from.distance = last.distance - length * t;
        strip(chunks.at(last.distance).paint, from, last, 0.0f, last.width);
    }
}

void startArch(const TrackLayout& layout, Chunks& chunks) {
    if (layout.runs.empty() || layout.runs.front().empty())
        return;
    const Section& s = sectionAt(layout, layout.spawnDistance + 10.0f);
    Parts& parts = chunks.at(s.distance);
    const glm::mat4 base = standing(s.middle, s.heading);
    const float x = 0.5f * s.width + 1.1f;
    constexpr float height = 6.0f;
    for (float side : {-1.0f, 1.0f})
        addBox(parts.paint, {0.9f, height + 0.8f, 0.9f},
               base * glm::translate(glm::mat4(1.0f), {side * x, 0.5f * height - 0.4f, 0.0f}),
               Paint::stripes());
    addBox(parts.glow, {2.0f * x + 0.9f, 1.3f, 0.6f},
           base * glm::translate(glm::mat4(1.0f), {0.0f, height, 0.0f}), Paint::checker());
}

} // namespace

std::vector<TrackDressing::Sign> TrackDressing::signsOf(const Track& track,
                                                        const TrackLayout& layout) {
    std::vector<Sign> signs;
    if (layout.runs.empty() || layout.runs.front().empty())
        return signs;
    gapSigns(layout, signs);
    bendSigns(track, layout, signs);
    return signs;
}

void TrackDressing::build(SceneObject& level, const Track& track, const TrackLayout& layout) {
    if (layout.runs.empty() || layout.runs.front().empty())
        return;
    Chunks chunks;
    edgePosts(layout, chunks);
    for (const Sign& s : signsOf(track, layout)) {
        if (s.kind == Sign::Kind::Gap)
            gapBoard(chunks, s);
        else
            chevronBoard(chunks, s);
    }
    rampStripes(track, layout, chunks);
    lips(layout, chunks);
    startArch(layout, chunks);

    const std::shared_ptr<Material> looks[] = {material("SignGlow", true),
                                               material("SignPaint", false)};
    SceneObject& dressing = level.addChild("Dressing");
    for (const auto& [index, parts] : chunks.parts) {
        const Mesh* slots[] = {&parts.glow, &parts.paint};
        auto mesh = std::make_shared<Mesh>();
        std::vector<std::shared_ptr<Material>> used;
        for (std::size_t k = 0; k < std::size(slots); ++k) {
            if (slots[k]->indices.empty())
                continue;
            mesh->append(*slots[k], glm::mat4(1.0f));
            used.push_back(looks[k]);
        }
        if (used.empty())
            continue;
        SceneObject& o = dressing.addChild("DressingPart" + std::to_string(index));
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.materials = std::move(used);
    }
}

} // namespace rr
