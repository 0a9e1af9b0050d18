#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rr {

// Far things drawn with the sky and as far away (hills on the horizon, clouds, stars): triangles
// of directions from the eye, three a triangle, each with its colour, light and haze included.
// They cost the sky's one interpolated colour a pixel, not a lit surface's shading.
struct SkyBackdrop {
    std::vector<glm::vec3> directions;
    std::vector<glm::vec3> colors;
};

// A sky material: a gradient from the horizon to the zenith with a sun disc. Scenes keep a few
// and choose between them.
struct Sky {
    std::string name;
    glm::vec3 zenith{0.25f, 0.45f, 0.85f};
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};
    glm::vec3 ground{0.35f, 0.33f, 0.3f};
    glm::vec3 sunColor{1.0f, 0.95f, 0.8f};
    glm::vec3 sunDirection{0.3f, 0.6f, 0.4f}; // towards the sun
    float sunSize = 0.03f;
    // The ground colour shows below the horizon even through fog: a world far under a floating
    // track. Otherwise the fog's horizon colour hides the land there.
    bool landBelow = false;
    std::shared_ptr<const SkyBackdrop> backdrop;
};

} // namespace rr
