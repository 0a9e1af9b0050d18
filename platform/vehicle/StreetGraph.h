#pragma once

#include "platform/vehicle/DrivingLine.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rr {

// The streets of an open map as a graph: junctions (nodes) joined by straight street runs
// (links). It finds the way through the streets from anywhere to anywhere, so the autopilot can
// drive across a city to a place instead of straight through its buildings: onto the nearest
// street, along the shortest way of links, and off the street to the place, with the corners
// rounded so the car need not stop at every junction.
class StreetGraph {
  public:
    struct Node {
        std::string name;
        glm::vec3 position{0.0f};
    };
    // How far before and after a junction a turn starts and ends, at most.
    static constexpr float cornerCut = 7.0f;

    // Returns the node's index.
    std::size_t addNode(std::string name, const glm::vec3& position);
    // Joins two nodes both ways. False (nothing added) for an index out of range or a node
    // linked to itself.
    bool link(std::size_t a, std::size_t b);

    const std::vector<Node>& nodes() const { return junctions; }
    const std::vector<std::pair<std::size_t, std::size_t>>& links() const { return streets; }
    // The index of the node of that name, or nodes().size() when there is none.
    std::size_t find(const std::string& name) const;
    // Every node can be reached from every other (an empty graph counts).
    bool connected() const;

    // The way from `from` to `to` over the streets, both ends included. Without any link it is
    // the straight line between them. Given the way a car at `from` faces, the way sets off
    // forwards where it can: a car cannot turn on the spot, so a junction behind it is worth
    // only a long way round.
    std::vector<glm::vec3> route(const glm::vec3& from, const glm::vec3& to) const;
    std::vector<glm::vec3> route(const glm::vec3& from, const glm::vec3& to,
                                 const glm::vec3& facing) const;
    DrivingLine line(const glm::vec3& from, const glm::vec3& to) const;
    DrivingLine line(const glm::vec3& from, const glm::vec3& to, const glm::vec3& facing) const;

  private:
    struct Foot {
        std::size_t link;
        glm::vec3 point;
        float along;    // distance from the link's first node
        float distance; // from the place to its foot on the link
    };
    struct Way {
        float cost;
        std::vector<std::size_t> junctions;
    };
    float linkLength(std::size_t link) const;
    // A car at the foot, facing that way, drives along its street (not across it).
    bool drivesAlong(const Foot& foot, const glm::vec3* facing) const;
    // The feet on the nearest street and on every other street about as near.
    std::vector<Foot> nearStreets(const glm::vec3& p) const;
    Way shortestWay(const Foot& start, const Foot& end, const glm::vec3& from,
                    const glm::vec3* facing) const;
    std::vector<glm::vec3> plan(const glm::vec3& from, const glm::vec3& to,
                                const glm::vec3* facing) const;

    std::vector<Node> junctions;
    std::vector<std::pair<std::size_t, std::size_t>> streets;
};

} // namespace rr
