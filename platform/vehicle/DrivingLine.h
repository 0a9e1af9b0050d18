#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace rr {

// A line to drive along: a track's centre line from its start to its finish, or a way through
// the streets. Points may carry hints for the driver: a gap follows (hold nitro), or a speed
// not to pass (a narrow piece, a hurdle).
class DrivingLine {
  public:
    enum class Hint { None, Boost };
    struct Point {
        glm::vec3 position{0.0f};
        Hint hint = Hint::None;
        float maxSpeed = 0.0f; // km/h; 0 is no limit
    };
    // Where something is along the line.
    struct Place {
        float distance = 0.0f; // metres from the start, along the line
        float offset = 0.0f;   // metres from the line
        std::size_t segment = 0;
    };

    DrivingLine() = default;
    // Points closer than a centimetre to the one before add nothing and are dropped.
    explicit DrivingLine(const std::vector<Point>& points);

    // A line needs two points.
    bool empty() const { return line.size() < 2; }
    float length() const { return lengths.empty() ? 0.0f : lengths.back(); }
    const std::vector<Point>& points() const { return line; }
    float distanceAt(std::size_t point) const { return lengths[point]; }
    glm::vec3 pointAt(float distance) const;
    // The nearest place on the whole line, or on the part from `segment` (one back) to
    // `ahead` metres further on, so that a line that comes back near itself is followed in
    // order.
    Place locate(const glm::vec3& position) const;
    Place locate(const glm::vec3& position, std::size_t segment, float ahead) const;
    // How sharply the line turns at a point, in the ground plane: 1 / radius.
    float curvature(std::size_t point) const { return point < bends.size() ? bends[point] : 0.0f; }

  private:
    Place nearest(const glm::vec3& position, std::size_t first, std::size_t last) const;
    float turnAt(std::size_t point) const;

    std::vector<Point> line;
    std::vector<float> lengths; // from the start to each point
    std::vector<float> bends;   // the curvature at each point, asked for every frame
};

} // namespace rr
