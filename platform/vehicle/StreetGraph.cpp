#include "platform/vehicle/StreetGraph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <queue>

namespace rr {

namespace {
constexpr float unreachable = std::numeric_limits<float>::infinity();

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Points closer than this to the one before are the same point for driving.
constexpr float samePoint = 0.5f;
// Streets this much farther than the nearest are still worth setting off on.
constexpr float nearSlack = 15.0f;
// What turning round on the spot is worth, in metres of driving.
constexpr float turnRoundCost = 250.0f;

std::vector<glm::vec3> withoutRepeats(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : points)
        if (out.empty() || flatDistance(out.back(), p) > samePoint)
            out.push_back(p);
    if (out.size() == 1 && points.size() > 1)
        out.push_back(points.back());
    return out;
}

// A turn at a junction starts a little before it and ends a little after, the way a driver
// takes it; straight-through junctions are left as they are.
std::vector<glm::vec3> roundCorners(const std::vector<glm::vec3>& points) {
    if (points.size() < 3)
        return points;
    std::vector<glm::vec3> out{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec3 in = points[i] - points[i - 1];
        const glm::vec3 outward = points[i + 1] - points[i];
        const float inLength = glm::length(in), outLength = glm::length(outward);
        const float turn = glm::dot(in / inLength, outward / outLength);
        if (turn > 0.99f) {
            out.push_back(points[i]);
            continue;
        }
        const float cut = std::min({StreetGraph::cornerCut, 0.4f * inLength, 0.4f * outLength});
        const glm::vec3 before = points[i] - in / inLength * cut;
        const glm::vec3 after = points[i] + outward / outLength * cut;
        out.push_back(before);
        out.push_back(0.25f * before + 0.5f * points[i] + 0.25f * after);
        out.push_back(after);
    }
    out.push_back(points.back());
    return out;
}
} // namespace

std::size_t StreetGraph::addNode(std::string name, const glm::vec3& position) {
    junctions.push_back({std::move(name), position});
    return junctions.size() - 1;
}

bool StreetGraph::link(std::size_t a, std::size_t b) {
    if (a >= junctions.size() || b >= junctions.size() || a == b)
        return false;
    streets.emplace_back(a, b);
    return true;
}

std::size_t StreetGraph::find(const std::string& name) const {
    for (std::size_t i = 0; i < junctions.size(); ++i)
        if (junctions[i].name == name)
            return i;
    return junctions.size();
}

bool StreetGraph::connected() const {
    if (junctions.empty())
        return true;
    std::vector<bool> seen(junctions.size(), false);
    std::vector<std::size_t> open{0};
    seen[0] = true;
    while (!open.empty()) {
        const std::size_t at = open.back();
        open.pop_back();
        for (const auto& [a, b] : streets) {
            const std::size_t other = a == at ? b : b == at ? a : at;
            if (other != at && !seen[other]) {
                seen[other] = true;
                open.push_back(other);
            }
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

float StreetGraph::linkLength(std::size_t link) const {
    const auto& [a, b] = streets[link];
    return glm::length(junctions[b].position - junctions[a].position);
}

bool StreetGraph::drivesAlong(const Foot& foot, const glm::vec3* facing) const {
    if (!facing)
        return false;
    const auto& [a, b] = streets[foot.link];
    const glm::vec3 along = junctions[b].position - junctions[a].position;
    const glm::vec3 flat(along.x, 0.0f, along.z);
    return glm::length(flat) > 0.0f && std::abs(glm::dot(glm::normalize(flat), *facing)) > 0.7f;
}

std::vector<StreetGraph::Foot> StreetGraph::nearStreets(const glm::vec3& p) const {
    std::vector<Foot> feet;
    float nearest = unreachable;
    for (std::size_t i = 0; i < streets.size(); ++i) {
        const glm::vec3 a = junctions[streets[i].first].position;
        const glm::vec3 b = junctions[streets[i].second].position;
        const glm::vec3 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0;
        const glm::vec3 foot = a + ab * t;
        feet.push_back({i, foot, t * std::sqrt(length2), flatDistance(foot, p)});
        nearest = std::min(nearest, feet.back().distance);
    }
    std::erase_if(feet, [nearest](const Foot& f) { return f.distance > nearest + nearSlack; });
    return feet;
}

// Dijkstra over the junctions plus two extra nodes: the start's and the end's foot on their
// streets. The junctions passed come out in order (none when both feet share a street and the
// way between them along it is the shortest).
StreetGraph::Way StreetGraph::shortestWay(const Foot& start, const Foot& end, const glm::vec3& from,
                                          const glm::vec3* facing) const {
    const std::size_t n = junctions.size();
    const std::size_t s = n, t = n + 1;
    std::vector<std::vector<std::pair<std::size_t, float>>> next(n + 2);
    auto join = [&](std::size_t a, std::size_t b, float d) {
        next[a].emplace_back(b, d);
        next[b].emplace_back(a, d);
    };
    // Setting off towards a point behind the car means turning round first.
    auto behind = [&](const glm::vec3& p) {
        return facing && glm::dot(p - from, *facing) < 0.0f ? turnRoundCost : 0.0f;
    };
    // A car driving along its street goes on to the junction ahead: it may turn there, but not
    // come straight back along the same street, so that street is closed behind it.
    const std::size_t closed = drivesAlong(start, facing) ? start.link : streets.size();
    for (std::size_t i = 0; i < streets.size(); ++i)
        if (i != closed)
            join(streets[i].first, streets[i].second, linkLength(i));
    for (const auto& [foot, extra] : {std::pair{start, s}, std::pair{end, t}}) {
        const auto& [a, b] = streets[foot.link];
        const float length = linkLength(foot.link);
        const bool first = extra == s;
        // From the end's foot, the way to a junction that passes the car is closed as well.
        const bool passesCar = !first && foot.link == closed;
        if (!(passesCar && start.along < foot.along))
            join(extra, a, foot.along + (first ? behind(junctions[a].position) : 0.0f));
        if (!(passesCar && start.along > foot.along))
            join(extra, b, length - foot.along + (first ? behind(junctions[b].position) : 0.0f));
    }
    if (start.link == end.link)
        join(s, t, std::abs(start.along - end.along) + behind(end.point));

    std::vector<float> cost(n + 2, unreachable);
    std::vector<std::size_t> previous(n + 2, n + 2);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[s] = 0.0f;
    open.emplace(0.0f, s);
    while (!open.empty()) {
        const auto [c, at] = open.top();
        open.pop();
        if (c > cost[at])
            continue;
        for (const auto& [to, d] : next[at])
            if (c + d < cost[to]) {
                cost[to] = c + d;
                previous[to] = at;
                open.emplace(cost[to], to);
            }
    }
    Way way{cost[t] + start.distance + end.distance, {}};
    for (std::size_t at = previous[t]; at < n; at = previous[at])
        way.junctions.push_back(at);
    std::reverse(way.junctions.begin(), way.junctions.end());
    return way;
}

std::vector<glm::vec3> StreetGraph::plan(const glm::vec3& from, const glm::vec3& to,
                                         const glm::vec3* facing) const {
    if (streets.empty())
        return withoutRepeats({from, to});
    std::optional<Way> best;
    Foot bestStart{}, bestEnd{};
    for (const Foot& start : nearStreets(from))
        for (const Foot& end : nearStreets(to)) {
            Way way = shortestWay(start, end, from, facing);
            if (!best || way.cost < best->cost) {
                best = std::move(way);
                bestStart = start;
                bestEnd = end;
            }
        }
    std::vector<glm::vec3> points{from, bestStart.point};
    for (std::size_t node : best->junctions)
        points.push_back(junctions[node].position);
    points.push_back(bestEnd.point);
    points.push_back(to);
    return roundCorners(withoutRepeats(points));
}

std::vector<glm::vec3> StreetGraph::route(const glm::vec3& from, const glm::vec3& to) const {
    return plan(from, to, nullptr);
}

std::vector<glm::vec3> StreetGraph::route(const glm::vec3& from, const glm::vec3& to,
                                          const glm::vec3& facing) const {
    const glm::vec3 flat(facing.x, 0.0f, facing.z);
    if (glm::length(flat) < 1e-4f)
        return plan(from, to, nullptr);
    const glm::vec3 ahead = glm::normalize(flat);
    return plan(from, to, &ahead);
}

DrivingLine StreetGraph::line(const glm::vec3& from, const glm::vec3& to,
                              const glm::vec3& facing) const {
    std::vector<DrivingLine::Point> points;
    for (const glm::vec3& p : route(from, to, facing))
        points.push_back({p});
    return DrivingLine(points);
}

DrivingLine StreetGraph::line(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<DrivingLine::Point> points;
    for (const glm::vec3& p : route(from, to))
        points.push_back({p});
    return DrivingLine(points);
}

} // namespace rr
