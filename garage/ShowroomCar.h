#pragma once

#include <glm/glm.hpp>

namespace rr {

class SceneObject;

// The car that stands in the garage's showroom: a copy of the shown car's template, created at a
// placement and parented under the stand, from where it slides to its place.
class ShowroomCar {
  public:
    // Creates an active copy of the template at the world position and rotation of point and
    // parents it under parent (when there is one), keeping the template's scale under it; scale
    // receives that scale. Null when no copy could be made.
    static SceneObject* create(SceneObject& templateObject, const SceneObject& point,
                               SceneObject* parent, glm::vec3& scale);
    // Moves the car towards target by at most step (units).
    static void slide(SceneObject& car, glm::vec3 target, float step);
};

} // namespace rr
