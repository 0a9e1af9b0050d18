#pragma once

#include "content/CityLayout.h"

#include <glm/glm.hpp>

#include <vector>

namespace rr {

// Where the city's street dressing goes, worked out from its layout alone so that it can be
// checked without drawing: street lights along the kerbs, cars parked in the strips beside the
// two driving lanes, benches and bins on the pavements, the dashed centre line and edge lines
// between junctions, and a zebra crossing on every street that meets a junction.
//
// Each street is two lanes of `laneWidth` about its centre line; what is left of its width on
// either side is a parking strip. Nothing stands on a lane, in a building, on the plaza, on a
// ramp, or near a gift place or a car place.
struct CityDressing {
    static constexpr float laneWidth = 3.5f;
    static constexpr float lightSpacing = 30.0f; // along each side of a street

    // A thing standing on the ground: its middle, heading (as the city's headings) and size
    // (across, along), with a variant number where the kind has several looks.
    struct Prop {
        glm::vec2 position{0.0f};
        float heading = 0.0f;
        glm::vec2 size{1.0f};
        int variant = 0;
    };
    // A painted stripe on a street: its middle, the direction it runs, its length and width.
    struct Stripe {
        glm::vec2 middle{0.0f};
        glm::vec2 along{0.0f, 1.0f};
        float length = 0.0f;
        float width = 0.0f;
    };

    std::vector<Prop> lights; // the pole's foot; the lamp reaches over the road (heading)
    std::vector<Prop> parkedCars;
    std::vector<Prop> benches;
    std::vector<Prop> bins;
    std::vector<Stripe> centreLines; // solid stretches, dashed by their texture
    std::vector<Stripe> edgeLines;
    std::vector<Stripe> zebras; // each bar of each crossing

    static CityDressing of(const CityLayout& city);

    // On one of the driving lanes of a street (a junction's middle counts for both streets), with
    // `clearance` metres of room around the point.
    static bool onLane(const CityLayout& city, const glm::vec2& p, float clearance = 0.0f);
    // Anywhere on a street's paved width.
    static bool onStreet(const CityLayout& city, const glm::vec2& p, float clearance = 0.0f);
    // The corners of a prop's footprint, and its middle.
    static std::vector<glm::vec2> footprint(const Prop& prop);
};

} // namespace rr
