#include "content/GroundMosaic.h"

#include "content/CityBuilder.h"
#include "content/CityReader.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rr {
namespace {

using Rect = GroundMosaic::Rect;

float area(const Rect& r) {
    return (r.high.x - r.low.x) * (r.high.y - r.low.y);
}

float overlap(const Rect& a, const Rect& b) {
    const glm::vec2 low = glm::max(a.low, b.low), high = glm::min(a.high, b.high);
    return std::max(0.0f, high.x - low.x) * std::max(0.0f, high.y - low.y);
}

// A 20 m square: a pavement in its south-west quarter, a street across its middle over it, a
// plaza hanging over its north-east corner, and a rectangle of a layer that does not exist.
GroundMosaic fixture() {
    GroundMosaic m({{-10.0f, -10.0f}, {10.0f, 10.0f}}, 4);
    m.add({{-8.0f, -8.0f}, {0.0f, 0.0f}}, 1);
    m.add({{-12.0f, -2.0f}, {12.0f, 2.0f}}, 2);
    m.add({{5.0f, 5.0f}, {15.0f, 15.0f}}, 3);
    m.add({{-10.0f, -10.0f}, {10.0f, 10.0f}}, 4);
    return m;
}

TEST(GroundMosaic, EachPointShowsTheHighestLayerLaidThereAndNoOther) {
    const auto tiles = fixture().tiles();
    ASSERT_EQ(tiles.size(), 4u);
    const struct {
        glm::vec2 p;
        int layer;
    } cases[] = {
        {{-5.0f, -5.0f}, 1}, {{-5.0f, 1.0f}, 2}, {{-1.0f, -1.0f}, 2}, {{9.5f, 1.0f}, 2},
        {{8.0f, 8.0f}, 3},   {{-5.0f, 6.0f}, 0}, {{9.0f, -9.0f}, 0},  {{-9.0f, -9.0f}, 0},
    };
    for (const auto& c : cases) {
        std::vector<int> under;
        for (std::size_t layer = 0; layer < tiles.size(); ++layer)
            for (const Rect& r : tiles[layer])
                if (c.p.x > r.low.x && c.p.x < r.high.x && c.p.y > r.low.y && c.p.y < r.high.y)
                    under.push_back(static_cast<int>(layer));
        EXPECT_EQ(under, std::vector<int>{c.layer}) << c.p.x << ", " << c.p.y;
    }
}

TEST(GroundMosaic, TilesCoverTheAreaOnceAndMeetCornerToCorner) {
    const auto tiles = fixture().tiles();
    std::vector<Rect> all;
    for (const auto& layer : tiles)
        all.insert(all.end(), layer.begin(), layer.end());
    float total = 0.0f;
    for (std::size_t i = 0; i < all.size(); ++i) {
        total += area(all[i]);
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_EQ(overlap(all[i], all[j]), 0.0f) << i << " and " << j;
    }
    EXPECT_FLOAT_EQ(total, 400.0f);
    // The tiles lie on one grid: every tile corner is a corner of its neighbours, never a
    // point along their edges.
    for (const Rect& a : all)
        for (const Rect& b : all)
            for (const glm::vec2& c :
                 {a.low, a.high, glm::vec2(a.low.x, a.high.y), glm::vec2(a.high.x, a.low.y)}) {
                const bool alongX = c.y == b.low.y || c.y == b.high.y;
                const bool alongY = c.x == b.low.x || c.x == b.high.x;
                EXPECT_FALSE(alongX && c.x > b.low.x && c.x < b.high.x) << "a T-junction";
                EXPECT_FALSE(alongY && c.y > b.low.y && c.y < b.high.y) << "a T-junction";
            }
}

// The shipped city's grass, pavements, streets and plaza add up to the ground inside the walls
// exactly: no layer is drawn under another.
TEST(GroundMosaic, TheCityGroundIsDrawnOnceEverywhere) {
    const CityLayout city = CityReader::read(std::string(RR_SOURCE_DIR) + "/data/city.json");
    Runtime rt;
    SceneObject& root = rt.activeScene().create("City");
    CityBuilder::build(root, city);
    double total = 0.0;
    for (const char* part : {"Ground", "Pavements", "Streets", "Plaza"}) {
        const SceneObject* o = root.findChild(part);
        ASSERT_NE(o, nullptr) << part;
        const MeshRenderer* r = o->get<MeshRenderer>();
        ASSERT_NE(r, nullptr) << part;
        const Mesh& m = *r->mesh;
        double layer = 0.0;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                            c = m.positions[m.indices[i + 2]];
            layer += 0.5 * glm::length(glm::cross(b - a, c - a));
        }
        EXPECT_GT(layer, 0.0) << part;
        total += layer;
    }
    EXPECT_NEAR(total, 4.0 * city.halfExtent.x * city.halfExtent.y, 1.0);
}

} // namespace
} // namespace rr
