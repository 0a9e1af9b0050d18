#pragma once

namespace rr {

// What a collision object is, which decides what it meets. Triggers are seen by cars only: a
// wheel ray or the ground touching a trigger pad must never count as entering it.
enum class PhysicsLayer {
    World,   // static level geometry: tracks, walls, ground
    Body,    // ordinary moving bodies: props, obstacles
    Car,     // car chassis; the only bodies that enter triggers
    Trigger, // trigger volumes
};

// Bullet's collision group bit of a layer, and the mask of the layers it collides with.
int layerGroup(PhysicsLayer layer);
int layerMask(PhysicsLayer layer);

} // namespace rr
