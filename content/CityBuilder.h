#pragma once

#include "content/CityLayout.h"

#include <array>

namespace rr {

class SceneObject;

// Turns the city into scene objects under its root: the ground inside the walls, the streets
// with their markings, lights and parked props (CityDressing), the pavements and buildings, the
// plaza, the ramps and the walls, each solid part with its collider. Run it inside
// Runtime::beginBuild/endBuild so the colliders join the world fully set up.
//
// It also places the markers the free drive scene hands to its controller: "GiftPlace1" to
// "GiftPlace3" and "CarPlace0" to "CarPlace9", each at its place and heading, cars standing on
// the ground. There is no fall zone: the walls keep every car in.
class CityBuilder {
  public:
    struct Markers {
        std::array<SceneObject*, CityLayout::giftPlaceCount> giftPlaces{};
        std::array<SceneObject*, CityLayout::carPlaceCount> carPlaces{};
    };

    static Markers build(SceneObject& root, const CityLayout& city);
    // The rotation of a heading in degrees (0 facing +z, growing towards +x).
    static glm::quat facing(float headingDegrees);
};

} // namespace rr
