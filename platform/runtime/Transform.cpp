/*
 * Converts between local and world space by recursing up the parent chain. Nothing is cached, so
 * each world query costs one step per ancestor and reflects the current local values. The world
 * setters store only local values, worked out against the parent as it stands at the time of the
 * call.
 */
#include "platform/runtime/Transform.h"

#include "platform/runtime/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rr {

const Transform* Transform::parentTransform() const {
    const SceneObject* parent = owner.parent();
    return parent ? &parent->transform() : nullptr;
}

// A point is scaled first, then rotated, then moved, because the matrices are multiplied on the
// right.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::worldMatrix() const {
    const Transform* parent = parentTransform();
    return parent ? parent->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentTransform();
    if (!parent)
        return localPosition;
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough. Under an unrotated root at x = 10 with scale 2, local x = 1 gives world x = 12.
    return glm::vec3(parent->worldMatrix() * glm::vec4(localPosition, 1.0f));
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* parent = parentTransform();
    if (!parent) {
        localPosition = world;
        return;
    }
    localPosition = glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* parent = parentTransform();
    localRotation = parent ? glm::inverse(parent->rotation()) * world : world;
}

void Transform::setLocalEuler(const glm::vec3& degrees) {
    localRotation = glm::quat(glm::radians(degrees));
}

glm::vec3 Transform::localEuler() const {
    return glm::degrees(glm::eulerAngles(localRotation));
}

void Transform::rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns the object about its own current axes rather than its
    // parent's.
    localRotation = localRotation * glm::quat(glm::radians(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

} // namespace rr
