#include "platform/physics/PhysicsLayer.h"

#include <array>

namespace rr {

namespace {
constexpr int world = 1 << 0;
constexpr int body = 1 << 1;
constexpr int car = 1 << 2;
constexpr int trigger = 1 << 3;

struct LayerRow {
    int group;
    int mask;
};

// One row per layer, in the order of PhysicsLayer. Static geometry never needs to meet itself.
constexpr std::array<LayerRow, 4> layers{{
    {world, body | car},
    {body, world | body | car},
    {car, world | body | car | trigger},
    {trigger, car},
}};
} // namespace

int layerGroup(PhysicsLayer layer) {
    return layers[static_cast<std::size_t>(layer)].group;
}

int layerMask(PhysicsLayer layer) {
    return layers[static_cast<std::size_t>(layer)].mask;
}

} // namespace rr
