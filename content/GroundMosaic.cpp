/*
 * Splits a rectangular area into tiles that don't overlap, grouped by layer. add() clips and
 * stores rectangles; tiles() then cuts the area along the stored edges and asks topAt() which
 * layer wins in each cell. The result is worked out afresh on each call, so a rectangle shows only
 * in tiles() calls made after its add().
 */
#include "content/GroundMosaic.h"

#include <algorithm>

namespace rr {

namespace {
// The rectangles' edges across one axis, inside the area, sorted and each once.
std::vector<float> cuts(float low, float high, const std::vector<float>& edges) {
    // The area's own borders start the list, so the grid spans the area even with nothing added: 0
    // to 10 with edges 2 and 5 gives 0, 2, 5, 10.
    std::vector<float> out{low, high};
    for (float e : edges)
        if (e > low && e < high)
            out.push_back(e);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool inside(const GroundMosaic::Rect& r, const glm::vec2& p) {
    return p.x > r.low.x && p.x < r.high.x && p.y > r.low.y && p.y < r.high.y;
}
} // namespace

GroundMosaic::GroundMosaic(const Rect& area, int layers) : area(area), layerCount(layers) {}

void GroundMosaic::add(const Rect& rect, int layer) {
    const Rect clipped{glm::max(rect.low, area.low), glm::min(rect.high, area.high)};
    // A rectangle wholly outside the area clips to low >= high and is dropped here, as is a layer
    // that has no slot in tiles().
    if (layer <= 0 || layer >= layerCount || clipped.low.x >= clipped.high.x ||
        clipped.low.y >= clipped.high.y)
        return;
    placed.push_back({clipped, layer});
}

int GroundMosaic::topAt(const glm::vec2& p) const {
    int top = 0;
    for (const Placed& r : placed)
        if (r.layer > top && inside(r.rect, p))
            top = r.layer;
    return top;
}

std::vector<std::vector<GroundMosaic::Rect>> GroundMosaic::tiles() const {
    std::vector<float> xEdges, yEdges;
    for (const Placed& r : placed) {
        xEdges.insert(xEdges.end(), {r.rect.low.x, r.rect.high.x});
        yEdges.insert(yEdges.end(), {r.rect.low.y, r.rect.high.y});
    }
    const std::vector<float> xs = cuts(area.low.x, area.high.x, xEdges);
    const std::vector<float> ys = cuts(area.low.y, area.high.y, yEdges);
    std::vector<std::vector<Rect>> out(static_cast<std::size_t>(layerCount));
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // No stored edge runs through a cell, so the layer at its centre holds for the whole
            // cell.
            const int layer = topAt({0.5f * (xs[i] + xs[i + 1]), 0.5f * (ys[j] + ys[j + 1])});
            out[static_cast<std::size_t>(layer)].push_back(
                {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}});
        }
    return out;
}

} // namespace rr
