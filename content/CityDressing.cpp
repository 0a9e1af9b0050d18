#include "content/CityDressing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

namespace {
constexpr float pavementMargin = 3.0f; // as the builder paves around each building
constexpr float lightOffset = 0.8f;    // the pole's foot, past the kerb
constexpr float benchOffset = 2.6f;    // the pavement, past the kerb
constexpr float parkedCarOffset = CityDressing::laneWidth + 1.6f;
constexpr float junctionClear = 18.0f;  // no parking this near a junction's middle
constexpr float crossingDepth = 3.0f;   // a zebra's bars, along the street
constexpr float crossingGap = 0.5f;     // from the junction's edge
constexpr float dashLength = 3.0f;      // centre line: dash and gap alike
constexpr float lineStart = 5.0f;       // centre and edge lines start past the crossing
constexpr float giftPlaceClear = 10.0f; // a gift stays easy to reach
constexpr float carPlaceClear = 6.0f;

struct StreetFrame {
    glm::vec2 from;
    glm::vec2 dir;
    glm::vec2 side; // to the right of dir, looking down on the ground (x east, z north)
    float length;
    float half;
};

StreetFrame frameOf(const CityLayout::Street& s) {
    const glm::vec2 d = s.to - s.from;
    const float length = glm::length(d);
    const glm::vec2 dir = length > 0.0f ? d / length : glm::vec2(0.0f, 1.0f);
    return {s.from, dir, {dir.y, -dir.x}, length, 0.5f * s.width};
}

// (distance along, offset to the side) of a point.
glm::vec2 local(const StreetFrame& f, const glm::vec2& p) {
    const glm::vec2 d = p - f.from;
    return {glm::dot(d, f.dir), glm::dot(d, f.side)};
}

glm::vec2 at(const StreetFrame& f, float along, float offset) {
    return f.from + f.dir * along + f.side * offset;
}

float headingOf(const glm::vec2& forward) {
    return glm::degrees(std::atan2(forward.x, forward.y));
}

struct Junction {
    float along; // on this street
    float half;  // of the other street
};

// Where other streets cross or meet this one, in order along it.
std::vector<Junction> junctionsOf(const CityLayout& city, std::size_t i) {
    const StreetFrame a = frameOf(city.streets[i]);
    std::vector<Junction> out;
    for (std::size_t j = 0; j < city.streets.size(); ++j) {
        if (j == i)
            continue;
        const StreetFrame b = frameOf(city.streets[j]);
        const float cross = a.dir.x * b.dir.y - a.dir.y * b.dir.x;
        if (std::abs(cross) < 1e-3f)
            continue; // parallel streets never meet
        const glm::vec2 d = b.from - a.from;
        const float t = (d.x * b.dir.y - d.y * b.dir.x) / cross;
        const float u = (d.x * a.dir.y - d.y * a.dir.x) / cross;
        constexpr float slack = 0.01f;
        if (t < -slack || t > a.length + slack || u < -slack || u > b.length + slack)
            continue;
        out.push_back({t, b.half});
    }
    std::sort(out.begin(), out.end(),
              [](const Junction& x, const Junction& y) { return x.along < y.along; });
    return out;
}

bool inBuilding(const CityLayout& city, const glm::vec2& p, float clearance) {
    for (const CityLayout::Block& b : city.blocks) {
        const glm::vec2 d = glm::abs(p - b.center);
        if (d.x < 0.5f * b.size.x + clearance && d.y < 0.5f * b.size.y + clearance)
            return true;
    }
    return false;
}

bool onPavement(const CityLayout& city, const glm::vec2& p) {
    for (const CityLayout::Block& b : city.blocks) {
        const glm::vec2 d = glm::abs(p - b.center);
        if (d.x < 0.5f * b.size.x + pavementMargin - 0.3f &&
            d.y < 0.5f * b.size.y + pavementMargin - 0.3f)
            return true;
    }
    return false;
}

bool inArea(const CityLayout::Area& a, const glm::vec2& p, float margin) {
    const glm::vec2 d = glm::abs(p - a.center);
    return d.x < 0.5f * a.size.x + margin && d.y < 0.5f * a.size.y + margin;
}

bool nearRamp(const CityLayout& city, const glm::vec2& p) {
    for (const CityLayout::Ramp& r : city.ramps)
        if (glm::length(p - r.position) < 0.5f * std::max(r.size.x, r.size.z) + 3.0f)
            return true;
    return false;
}

bool nearPlace(const CityLayout& city, const glm::vec2& p) {
    for (const CityLayout::Place& g : city.giftPlaces)
        if (glm::length(p - g.position) < giftPlaceClear)
            return true;
    for (const CityLayout::Place& c : city.carPlaces)
        if (glm::length(p - c.position) < carPlaceClear)
            return true;
    return false;
}

// Whether a prop may stand there: every corner clear of the lanes, the buildings, the plaza,
// the ramps and the places the game uses, and inside the walls.
bool fits(const CityLayout& city, const CityDressing::Prop& prop, float laneClearance) {
    for (const glm::vec2& c : CityDressing::footprint(prop)) {
        if (std::abs(c.x) > city.halfExtent.x - 1.0f || std::abs(c.y) > city.halfExtent.y - 1.0f)
            return false;
        if (CityDressing::onLane(city, c, laneClearance) || inBuilding(city, c, 0.3f) ||
            inArea(city.plaza, c, 2.0f) || nearRamp(city, c) || nearPlace(city, c))
            return false;
    }
    return true;
}

// A fixed hash, so the same city parks the same cars on every start.
std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 374761393u + b * 668265263u + c * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void addStripe(std::vector<CityDressing::Stripe>& out, const CityLayout& city, const StreetFrame& f,
               float from, float to, float offset, float width) {
    if (to - from < 0.1f)
        return;
    const glm::vec2 middle = at(f, 0.5f * (from + to), offset);
    // The plaza's stone lies over the streets that cross it.
    if (inArea(city.plaza, middle, 0.5f * (to - from)))
        return;
    out.push_back({middle, f.dir, to - from, width});
}

void crossing(CityDressing& d, const CityLayout& city, const StreetFrame& f, float middle) {
    constexpr float bar = 0.5f;
    const float span = 2.0f * f.half - 2.0f;
    const int bars = static_cast<int>(span / (2.0f * bar));
    const float first = -0.5f * (2.0f * bar * static_cast<float>(bars) - bar) + 0.5f * bar;
    for (int k = 0; k < bars; ++k) {
        const float offset = first + 2.0f * bar * static_cast<float>(k);
        addStripe(d.zebras, city, f, middle - 0.5f * crossingDepth, middle + 0.5f * crossingDepth,
                  offset, bar);
    }
}

void lines(CityDressing& d, const CityLayout& city, const StreetFrame& f, float from, float to) {
    for (float s = from; s + dashLength <= to; s += 2.0f * dashLength)
        addStripe(d.centreLines, city, f, s, s + dashLength, 0.0f, 0.18f);
    for (float side : {-1.0f, 1.0f})
        addStripe(d.edgeLines, city, f, from, to, side * CityDressing::laneWidth, 0.15f);
}

// Lights, benches and bins down one side of a stretch between two junctions.
void sideDressing(CityDressing& d, const CityLayout& city, const StreetFrame& f, float from,
                  float to, float side, std::uint32_t street) {
    const glm::vec2 towardsRoad = -side * f.side;
    const float first = from + 6.0f + (side > 0.0f ? 0.0f : 0.5f * CityDressing::lightSpacing);
    for (float s = first; s <= to - 6.0f; s += CityDressing::lightSpacing) {
        CityDressing::Prop light{
            at(f, s, side * (f.half + lightOffset)), headingOf(towardsRoad), {0.3f, 0.3f}, 0};
        if (fits(city, light, 0.3f))
            d.lights.push_back(light);
        const float between = s + 0.5f * CityDressing::lightSpacing;
        if (between > to - 4.0f)
            continue;
        CityDressing::Prop bench{
            at(f, between, side * (f.half + benchOffset)), headingOf(towardsRoad), {1.8f, 0.6f}, 0};
        if (onPavement(city, bench.position) && fits(city, bench, 0.3f))
            d.benches.push_back(bench);
        CityDressing::Prop bin{at(f, between + 1.8f, side * (f.half + benchOffset)),
                               0.0f,
                               {0.6f, 0.6f},
                               static_cast<int>(street % 2)};
        if (onPavement(city, bin.position) && fits(city, bin, 0.3f))
            d.bins.push_back(bin);
    }
}

void parking(CityDressing& d, const CityLayout& city, const StreetFrame& f, float from, float to,
             float side, std::uint32_t street) {
    constexpr float slot = 6.5f;
    // Cars keep to the right: on the right-hand strip they face along the street.
    const glm::vec2 facing = side > 0.0f ? f.dir : -f.dir;
    std::uint32_t n = 0;
    for (float s = from; s + slot <= to; s += slot, ++n) {
        const std::uint32_t h = hash(street, side > 0.0f ? 1u : 2u, n);
        if (h % 10u >= 4u)
            continue; // most of the kerb is free
        CityDressing::Prop car{at(f, s + 0.5f * slot, side * parkedCarOffset),
                               headingOf(facing),
                               {1.9f, 4.3f},
                               static_cast<int>((h >> 8) % 5u)};
        if (fits(city, car, 0.4f))
            d.parkedCars.push_back(car);
    }
}
} // namespace

std::vector<glm::vec2> CityDressing::footprint(const Prop& prop) {
    const float h = glm::radians(prop.heading);
    const glm::vec2 forward(std::sin(h), std::cos(h));
    const glm::vec2 right(forward.y, -forward.x);
    const glm::vec2 x = right * (0.5f * prop.size.x), y = forward * (0.5f * prop.size.y);
    return {prop.position, prop.position + x + y, prop.position + x - y, prop.position - x + y,
            prop.position - x - y};
}

bool CityDressing::onStreet(const CityLayout& city, const glm::vec2& p, float clearance) {
    for (const CityLayout::Street& s : city.streets) {
        const StreetFrame f = frameOf(s);
        const glm::vec2 l = local(f, p);
        if (std::abs(l.y) < f.half + clearance && l.x > -f.half - clearance &&
            l.x < f.length + f.half + clearance)
            return true;
    }
    return false;
}

bool CityDressing::onLane(const CityLayout& city, const glm::vec2& p, float clearance) {
    for (std::size_t i = 0; i < city.streets.size(); ++i) {
        const StreetFrame f = frameOf(city.streets[i]);
        const glm::vec2 l = local(f, p);
        if (l.x < -f.half - clearance || l.x > f.length + f.half + clearance)
            continue;
        if (std::abs(l.y) < laneWidth + clearance)
            return true;
        // A junction is all lane: cars turn through its corners.
        if (std::abs(l.y) < f.half + clearance)
            for (const Junction& j : junctionsOf(city, i))
                if (std::abs(l.x - j.along) < j.half + clearance)
                    return true;
    }
    return false;
}

CityDressing CityDressing::of(const CityLayout& city) {
    CityDressing d;
    for (std::size_t i = 0; i < city.streets.size(); ++i) {
        const StreetFrame f = frameOf(city.streets[i]);
        std::vector<Junction> stops = junctionsOf(city, i);
        if (stops.empty() || stops.front().along > 0.01f)
            stops.insert(stops.begin(), {0.0f, 0.0f});
        if (stops.back().along < f.length - 0.01f)
            stops.push_back({f.length, 0.0f});
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            const float from = stops[k].along + stops[k].half;
            const float to = stops[k + 1].along - stops[k + 1].half;
            if (to - from < 2.0f * (crossingGap + crossingDepth))
                continue;
            if (stops[k].half > 0.0f)
                crossing(d, city, f, from + crossingGap + 0.5f * crossingDepth);
            if (stops[k + 1].half > 0.0f)
                crossing(d, city, f, to - crossingGap - 0.5f * crossingDepth);
            lines(d, city, f, from + lineStart, to - lineStart);
            const auto street = static_cast<std::uint32_t>(i);
            for (float side : {-1.0f, 1.0f}) {
                sideDressing(d, city, f, from, to, side, street);
                parking(d, city, f, stops[k].along + junctionClear,
                        stops[k + 1].along - junctionClear, side, street);
            }
        }
    }
    return d;
}

} // namespace rr
