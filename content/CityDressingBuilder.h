#pragma once

#include "content/CityDressing.h"

namespace rr {

class SceneObject;

// Makes the city's street dressing (CityDressing) into scene objects under the city's root:
// the road markings, the street lights with their glowing lamps, the parked cars, benches and
// bins. Each kind of thing is merged into one mesh per ninth of the city (a 3 x 3 grid), so
// the dressing adds a handful of draws however many props there are, and the ninths behind the
// camera are left out of the frame. The props are solid, as the buildings are: one static
// triangle collider holds them all.
class CityDressingBuilder {
  public:
    static void build(SceneObject& root, const CityLayout& city, const CityDressing& dressing);
};

} // namespace rr
