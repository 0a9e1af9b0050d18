/*
 * Measures a polyline by distance along it, and answers where a distance lies, which place is
 * nearest to a position and how sharply a point bends. The constructor fills three lists that
 * share an index: the kept points, their distances and their curvatures. Interpolation and
 * projection divide by a segment's length, which stays above zero because nearly coinciding points
 * are dropped.
 */
#include "platform/vehicle/DrivingLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace rr {

DrivingLine::DrivingLine(const std::vector<Point>& points) {
    for (const Point& p : points) {
        if (!line.empty()) {
            const float step = glm::length(p.position - line.back().position);
            if (step < 0.01f)
                continue;
            lengths.push_back(lengths.back() + step);
        } else {
            lengths.push_back(0.0f);
        }
        line.push_back(p);
    }
    // Curvature needs the next point and its distance, so it waits until both lists are complete.
    for (std::size_t i = 0; i < line.size(); ++i)
        bends.push_back(turnAt(i));
}

glm::vec3 DrivingLine::pointAt(float distance) const {
    if (line.empty())
        return glm::vec3(0.0f);
    if (distance <= 0.0f || line.size() == 1)
        return line.front().position;
    if (distance >= length())
        return line.back().position;
    // The guards above leave a distance strictly inside the line, so i is at least 1 and in range.
    // With lengths 0, 10 and 30, distance 15 gives i = 2 and t = 0.25.
    const auto after = std::upper_bound(lengths.begin(), lengths.end(), distance);
    const auto i = static_cast<std::size_t>(after - lengths.begin());
    const float t = (distance - lengths[i - 1]) / (lengths[i] - lengths[i - 1]);
    return line[i - 1].position + (line[i].position - line[i - 1].position) * t;
}

DrivingLine::Place DrivingLine::locate(const glm::vec3& position) const {
    return empty() ? Place{} : nearest(position, 0, line.size() - 2);
}

DrivingLine::Place DrivingLine::locate(const glm::vec3& position, std::size_t segment,
                                       float ahead) const {
    if (empty())
        return {};
    // The empty() test must come first: with fewer than two points this subtraction would wrap
    // round.
    const std::size_t lastSegment = line.size() - 2;
    const std::size_t from = std::min(segment, lastSegment);
    const std::size_t first = from > 0 ? from - 1 : 0;
    const float reach = lengths[from + 1] + ahead;
    std::size_t last = from;
    // With points every 10 m, segment 1 and 5 m ahead, reach is 25 m, so segments 0 to 2 are
    // searched.
    while (last < lastSegment && lengths[last + 1] <= reach)
        ++last;
    return nearest(position, first, last);
}

DrivingLine::Place DrivingLine::nearest(const glm::vec3& position, std::size_t first,
                                        std::size_t last) const {
    Place best;
    float bestGap = std::numeric_limits<float>::max();
    for (std::size_t s = first; s <= last; ++s) {
        const glm::vec3 a = line[s].position;
        const glm::vec3 b = line[s + 1].position;
        const float span = lengths[s + 1] - lengths[s];
        // A segment that starts farther off than the nearest gap so far plus its own length
        // cannot come nearer (with room for rounding): most of the look-ahead is passed over
        // without working out its gap, and the answer is the same.
        const glm::vec3 off = position - a;
        const float reach = (bestGap + span) * 1.001f + 0.001f;
        if (glm::dot(off, off) > reach * reach)
            continue;
        const float t = std::clamp(glm::dot(position - a, b - a) / (span * span), 0.0f, 1.0f);
        const float gap = glm::length(position - (a + (b - a) * t));
        // On a tie the earlier segment stays.
        if (gap < bestGap) {
            bestGap = gap;
            best = {lengths[s] + span * t, gap, s};
        }
    }
    return best;
}

float DrivingLine::turnAt(std::size_t point) const {
    if (point == 0 || point + 1 >= line.size())
        return 0.0f;
    const glm::vec3 in = line[point].position - line[point - 1].position;
    const glm::vec3 out = line[point + 1].position - line[point].position;
    const float headingIn = std::atan2(in.x, in.z);
    const float headingOut = std::atan2(out.x, out.z);
    // The remainder wraps the difference: from 170 to -170 degrees is a turn of 20, not 340.
    const float turn =
        std::abs(std::remainder(headingOut - headingIn, 2.0f * std::numbers::pi_v<float>));
    // A right angle between two 10 m segments gives 1.57 / 10 = 0.157, a radius of about 6.4 m.
    const float around = 0.5f * (lengths[point + 1] - lengths[point - 1]);
    return turn / around;
}

} // namespace rr
