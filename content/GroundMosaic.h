#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace rr {

// Lays the city's flat ground layers (grass, pavements, streets, the plaza) side by side instead
// of one over the other: each point of the ground is covered once, by the highest layer there.
// Stacked layers cost a software renderer every hidden pixel beneath the top one; the mosaic
// shades each ground pixel once and looks the same.
//
// Rectangles are axis-aligned, from their low to their high corner. Layer 0 is the base that
// fills the whole area where nothing else lies; a higher layer number covers a lower one.
class GroundMosaic {
  public:
    struct Rect {
        glm::vec2 low{0.0f};
        glm::vec2 high{0.0f};
    };

    GroundMosaic(const Rect& area, int layers);
    // Lays a rectangle of `layer` (1 and up); the parts outside the area are dropped.
    void add(const Rect& rect, int layer);
    // For each layer, the tiles that show it: no two tiles of any layers overlap, and together
    // they cover the whole area. The tiles are the cells of one grid through every rectangle's
    // edges, so neighbours share their corners exactly: a tile corner lying along a larger
    // neighbour's edge would leave hairline cracks to the sky as the edge is rasterised.
    std::vector<std::vector<Rect>> tiles() const;

  private:
    struct Placed {
        Rect rect;
        int layer = 0;
    };
    int topAt(const glm::vec2& p) const;

    Rect area;
    int layerCount;
    std::vector<Placed> placed;
};

} // namespace rr
