/*
 * Turns a chain of track pieces into positions in space. A single walker keeps the current end of
 * the road and moves it forward piece by piece; each step adds a cross-section to the current run
 * and a matching point to the driving line. Zones, hurdles and the spawn point are then placed by
 * looking up distances on the road already laid, so a piece's road must come before anything that
 * stands on it. Distances grow along the whole chain, across gaps too, and pieceAt() relies on
 * that order.
 */
#include "content/TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {

using Kind = TrackPiece::Kind;
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
// Sampling: straights in steps of this many metres, ramps finer, curves by degrees.
constexpr float straightStep = 4.0f;
constexpr float rampStep = 2.0f;
constexpr float curveStepDegrees = 5.0f;
// A width change tapers over this much road.
constexpr float taper = 1.5f;

// Heading 0 gives +z and a quarter turn to the right gives +x.
glm::vec3 forwardOf(float heading) {
    return {std::sin(heading), 0.0f, std::cos(heading)};
}

glm::quat facing(float heading) {
    return glm::angleAxis(heading, up);
}

// Eases from 0 to 1 with no slope at either end, for t within 0..1: a quarter of the way gives
// about 0.16, halfway gives 0.5.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Walks the chain piece by piece, laying sections, zones and line points as it goes.
class Walker {
  public:
    // Lays the origin section at once, so the current run and the point list are never empty when
    // a ramp or a gap looks at their last entry.
    Walker(const Track& track, TrackLayout& out) : track(track), out(out) {
        here.width = track.width;
        out.runs.emplace_back();
        lay(here);
    }

    // The order matters: the spawn lookup needs the start pad, the finish line follows the last
    // piece, and the bounds and the driving line need the run-out as well.
    void walk() {
        straight(TrackLayout::startPad, track.width, 0.0f);
        out.spawnDistance = 6.0f;
        const TrackLayout::Section start = sectionAt(out.spawnDistance);
        out.spawn = {start.middle + up * TrackLayout::spawnHeight, facing(start.heading)};
        for (std::size_t i = 0; i < track.pieces.size(); ++i)
            piece(track.pieces[i], static_cast<int>(i + 1));
        finish();
        bounds();
        out.line = DrivingLine(points);
    }

  private:
    float widthOf(const TrackPiece& p) const { return p.width > 0.0f ? p.width : track.width; }

    // The only place where road is added, which keeps one driving line point for each section.
    void lay(const TrackLayout::Section& s, float limit = 0.0f) {
        out.runs.back().push_back(s);
        DrivingLine::Point point;
        point.position = s.middle + up * TrackLayout::carHeight;
        point.maxSpeed = limit;
        points.push_back(point);
    }

    void advance(float metres, float width, float limit) {
        here.middle += forwardOf(here.heading) * metres;
        here.distance += metres;
        here.width = width;
        here.bank = 0.0f;
        lay(here, limit);
    }

    // A new width is reached within the first 1.5 m and the rest is split evenly. For example, 10
    // m with a width change gives one step of 1.5 m and three of about 2.83 m. A piece no longer
    // than the taper changes width over its first step instead.
    void straight(float length, float width, float limit) {
        float left = length;
        if (width != here.width && left > taper) {
            advance(taper, width, limit);
            left -= taper;
        }
        const int steps = std::max(1, static_cast<int>(std::ceil(left / straightStep)));
        for (int i = 0; i < steps; ++i)
            advance(left / steps, width, limit);
    }

    // Every step is worked out from the ramp's start, so rounding does not add up in the position.
    // With a lip, height follows t squared, so a rise of 2 m over 10 m leaves at a slope of 0.4,
    // twice the average.
    void ramp(const TrackPiece& p) {
        const TrackLayout::Section from = here;
        const int steps = std::max(2, static_cast<int>(std::ceil(p.length / rampStep)));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            // A lip ramp starts level and ends on its slope (a kicker); the others meet the road
            // level at both ends.
            const float shape = p.lip ? t * t : smooth(t);
            here.middle =
                from.middle + forwardOf(from.heading) * (p.length * t) + up * (p.rise * shape);
            // Distance follows the sloping surface from the last section, so a ramp takes up more
            // of the line than its flat length.
            here.distance = out.runs.back().back().distance +
                            glm::length(here.middle - out.runs.back().back().middle);
            here.width = widthOf(p);
            lay(here, p.limit);
        }
    }

    void gap(const TrackPiece& p) {
        // The car leaves the road here: hold nitro up to it.
        points.back().hint = DrivingLine::Hint::Boost;
        // A gap counts by its straight span: 12 m long with a rise or drop of 5 m adds 13 m. The
        // landing keeps the width of the road before it.
        const glm::vec3 from = here.middle;
        here.middle += forwardOf(here.heading) * p.length + up * p.rise;
        here.distance += glm::length(here.middle - from);
        out.runs.emplace_back();
        lay(here, p.limit);
    }

    void curve(const TrackPiece& p) {
        const TrackLayout::Section from = here;
        const float side = p.angle > 0.0f ? 1.0f : -1.0f;
        const float total = glm::radians(std::abs(p.angle));
        // The centre lies to the right for a positive angle and to the left for a negative one.
        // Turning right by 90 degrees from the origin at radius 20 puts it at x = 20 and ends the
        // curve at x = 20, z = 20, about 31.4 m further on.
        const glm::vec3 centre = from.middle + from.right() * (side * p.radius);
        const int steps =
            std::max(2, static_cast<int>(std::ceil(std::abs(p.angle) / curveStepDegrees)));
        // The lean takes the turn's sign, which lowers the inner edge. A 90 degree turn eases over
        // 18 degrees at each end; a 180 degree turn would need 36 and is held to 25.
        const float lean = glm::radians(p.bank);
        // A banked turn leans in over its first and last fifth (at most 25 degrees of turn).
        const float easing = std::min(total * 0.2f, glm::radians(25.0f));
        for (int i = 1; i <= steps; ++i) {
            const float turned = total * i / steps;
            here.heading = from.heading + side * turned;
            here.middle = centre - here.right() * (side * p.radius);
            here.middle.y = from.middle.y;
            here.distance = from.distance + p.radius * turned;
            here.width = widthOf(p);
            const float in = easing > 0.0f ? std::min(turned, total - turned) / easing : 1.0f;
            here.bank = side * lean * smooth(std::clamp(in, 0.0f, 1.0f));
            lay(here, p.limit);
        }
        here.bank = 0.0f;
    }

    void hurdle(const TrackPiece& p, int number) {
        const float start = here.distance;
        straight(p.length, widthOf(p), p.limit);
        // On an 8 m road each arm reaches 2 m and leaves 4 m free; on a 5 m road the second bound
        // cuts the reach to 0.9 m and leaves 3.2 m.
        const float width = widthOf(p);
        // The arms leave the middle of the road free, at least 3.2 m of it.
        const float reach = std::max(0.3f, std::min(0.25f * width, 0.5f * width - 1.6f));
        for (int i = 0; i < p.hurdles; ++i) {
            // Each hurdle stands in the middle of an equal share of the piece: two on 20 m stand
            // at 5 m and 15 m.
            const float along = start + p.length * (i + 0.5f) / p.hurdles;
            out.hurdles.push_back({sectionAt(along), reach, p.speed, number});
        }
    }

    void zone(TrackLayout::ZoneKind kind, const TrackPiece& p, int number) {
        const float start = here.distance;
        straight(p.length, widthOf(p), p.limit);
        const TrackLayout::Section middle = sectionAt(start + 0.5f * p.length);
        out.zones.push_back({kind, middle, {middle.width, 4.0f, p.length}, number});
    }

    void piece(const TrackPiece& p, int number) {
        const float start = here.distance;
        // Recorded before the piece is laid, so entry 0 is where piece 1 begins, at the end of the
        // start pad.
        out.pieceStarts.push_back(start);
        switch (p.kind) {
        case Kind::Straight:
        case Kind::Narrow:
            straight(p.length, widthOf(p), p.limit);
            break;
        case Kind::Ramp:
            ramp(p);
            break;
        case Kind::Gap:
            gap(p);
            break;
        case Kind::Curve:
        case Kind::Banked:
            curve(p);
            break;
        case Kind::Hurdle:
            hurdle(p, number);
            break;
        case Kind::SpeedUp:
            zone(TrackLayout::ZoneKind::SpeedUp, p, number);
            break;
        case Kind::SlowDown:
            zone(TrackLayout::ZoneKind::SlowDown, p, number);
            break;
        case Kind::Stunt:
            zone(TrackLayout::ZoneKind::Stunt, p, number);
            break;
        }
        // Over a gap there is no road to stand a gate or a pickup on: both go on the landing.
        const bool overGap = p.kind == Kind::Gap;
        const float end = here.distance;
        // A gate stands at the start of its piece and reaches 2 m past each road edge, while a
        // pickup sits halfway along.
        const TrackLayout::Section gate = overGap ? here : sectionAt(start);
        if (p.checkpoint)
            out.zones.push_back(
                {TrackLayout::ZoneKind::Checkpoint, gate, {gate.width + 4.0f, 5.0f, 2.0f}, number});
        if (p.nitro) {
            const TrackLayout::Section pickup =
                overGap ? here : sectionAt(start + 0.5f * (end - start));
            out.zones.push_back({TrackLayout::ZoneKind::Nitro, pickup, {2.6f, 3.0f, 2.6f}, number});
        }
    }

    void finish() {
        const TrackLayout::Section line = here;
        out.finishDistance = line.distance;
        out.zones.push_back(
            {TrackLayout::ZoneKind::Finish, line, {line.width + 4.0f, 6.0f, 2.0f}, 0});
        // The camera stands 6 m outside the right edge and 12 m past the line, looking back at a
        // point 1 m above the line's middle.
        const glm::vec3 camera = line.middle + line.right() * (0.5f * line.width + 6.0f) +
                                 forwardOf(line.heading) * 12.0f + up * 3.5f;
        const glm::vec3 look = glm::normalize(line.middle + up * 1.0f - camera);
        out.finishCamera = {camera, glm::quatLookAtLH(look, up)};
        straight(TrackLayout::runOut, track.width, 0.0f);
    }

    // The section at a distance along the road laid so far, between its samples.
    TrackLayout::Section sectionAt(float distance) const {
        const TrackLayout::Section* before = nullptr;
        for (const TrackLayout::Run& run : out.runs)
            for (const TrackLayout::Section& s : run) {
                if (s.distance >= distance) {
                    // A distance at or before the first section gives that section. Two sections
                    // at nearly the same distance are not blended, which avoids dividing by almost
                    // zero.
                    if (!before || s.distance - before->distance < 1e-4f)
                        return s;
                    // Asking for 6 m between samples at 4 m and 8 m gives 0.5. Only position and
                    // distance are blended; heading, bank and width come from the later sample.
                    const float t = (distance - before->distance) / (s.distance - before->distance);
                    TrackLayout::Section mixed = s;
                    mixed.middle = glm::mix(before->middle, s.middle, t);
                    mixed.distance = distance;
                    return mixed;
                }
                before = &s;
            }
        return here;
    }

    void bounds() {
        // Starts from a point on the road, then grows by half the width on every axis, height
        // included, so the box holds the edges at whatever heading or bank.
        out.low = out.high = here.middle;
        for (const TrackLayout::Run& run : out.runs)
            for (const TrackLayout::Section& s : run) {
                const glm::vec3 reach(0.5f * s.width);
                out.low = glm::min(out.low, s.middle - reach);
                out.high = glm::max(out.high, s.middle + reach);
            }
    }

    const Track& track;
    TrackLayout& out;
    TrackLayout::Section here;
    std::vector<DrivingLine::Point> points;
};

} // namespace

glm::vec3 TrackLayout::Section::right() const {
    return {std::cos(heading), 0.0f, -std::sin(heading)};
}

// A positive bank tips the vector downwards: at 30 degrees it drops 0.5 for each unit of length.
glm::vec3 TrackLayout::Section::across() const {
    return right() * std::cos(bank) - up * std::sin(bank);
}

int TrackLayout::pieceAt(float distance) const {
    // Finds the first piece starting beyond the distance. With starts at 12, 32 and 60 and the
    // finish at 80, 11 gives 0, 12 gives 1, 35 gives 2 and 80 gives 4.
    const auto after = std::upper_bound(pieceStarts.begin(), pieceStarts.end(), distance);
    if (after == pieceStarts.begin())
        return 0;
    if (after == pieceStarts.end() && distance >= finishDistance)
        return static_cast<int>(pieceStarts.size()) + 1;
    return static_cast<int>(after - pieceStarts.begin());
}

TrackLayout TrackLayout::of(const Track& track) {
    TrackLayout layout;
    Walker(track, layout).walk();
    return layout;
}

} // namespace rr
