#pragma once

#include "platform/vehicle/StreetGraph.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace rr {

class Runtime;

// The free drive city as the game reads it from data/city.json: the ground inside its walls,
// the streets, the building blocks, the ramps, the plaza, the three gift places, the ten car
// placements and the street graph the autopilot drives on. Positions are metres on the ground
// plane (x to the east, z to the north, y up); headings are degrees about the vertical, 0
// facing +z, growing towards +x.
struct CityLayout {
    static constexpr std::size_t giftPlaceCount = 3;
    static constexpr std::size_t carPlaceCount = 10;

    struct Street {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        float width = 12.0f;
    };
    struct Block {
        glm::vec2 center{0.0f};
        glm::vec2 size{10.0f}; // east-west, north-south
        float height = 10.0f;
        glm::vec3 color{0.7f};
    };
    struct Ramp {
        glm::vec2 position{0.0f};
        float heading = 0.0f;              // the way a car drives up it
        glm::vec3 size{6.0f, 1.5f, 10.0f}; // width, height at the lip, length
    };
    struct Area {
        glm::vec2 center{0.0f};
        glm::vec2 size{0.0f};
    };
    struct Place {
        glm::vec2 position{0.0f};
        float heading = 0.0f;
    };

    std::string name;
    glm::vec2 halfExtent{100.0f}; // the walls stand on x = +-halfExtent.x, z = +-halfExtent.y
    float wallHeight = 4.0f;
    std::vector<Street> streets;
    std::vector<Block> blocks;
    std::vector<Ramp> ramps;
    Area plaza;
    std::array<Place, giftPlaceCount> giftPlaces{};
    std::array<Place, carPlaceCount> carPlaces{};
    StreetGraph graph;

    // Inside the walls.
    bool inside(const glm::vec2& p) const;
    // Inside one of the buildings.
    bool inBuilding(const glm::vec2& p) const;

    // The city the app provides, or null (tests that build no app).
    static const CityLayout* of(const Runtime& runtime);
};

} // namespace rr
