/*
 * Copies a car template into the showroom and moves the copy along a straight line. Nothing is
 * kept between calls, so the caller holds the car and calls slide for each step.
 */
#include "garage/ShowroomCar.h"

#include "platform/runtime/Prefab.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

SceneObject* ShowroomCar::create(SceneObject& templateObject, const SceneObject& point,
                                 SceneObject* parent, glm::vec3& scale) {
    const glm::vec3 position = point.transform().position();
    const glm::quat rotation = point.transform().rotation();
    SceneObject* copy = Prefab::instantiate(templateObject, position, rotation);
    if (!copy)
        return nullptr;
    copy->setActive(true);
    // Read before parenting, so the write after it restores the scale the copy had on its own.
    scale = copy->transform().localScale;
    if (parent) {
        copy->setParent(parent);
        // Parenting keeps the local placement; the car must stay where it was created and
        // slide from there.
        copy->transform().setPosition(position);
        copy->transform().setRotation(rotation);
    }
    copy->transform().localScale = scale;
    return copy;
}

void ShowroomCar::slide(SceneObject& car, glm::vec3 target, float step) {
    const glm::vec3 from = car.transform().position();
    const glm::vec3 gap = target - from;
    const float length = glm::length(gap);
    // With a gap of 10 and a step of 4 the car moves 4, then 4, then lands exactly on target
    // instead of passing it.
    if (length <= step || length <= 0.0f)
        car.transform().setPosition(target);
    else
        car.transform().setPosition(from + gap * (step / length));
}

} // namespace rr
