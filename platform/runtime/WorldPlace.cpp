/*
 * Computes world places with the parent's matrix and rotation kept between calls. Only one parent
 * is remembered, so asking for objects under different parents in turn works them out again each
 * time.
 */
#include "platform/runtime/WorldPlace.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

void WorldPlace::follow(const SceneObject& parent) {
    if (parentFrom.matches(parent))
        return;
    parentFrom.take(parent);
    parentMatrix = parent.transform().worldMatrix();
    parentRotation = parent.transform().rotation();
}

WorldPlace::Place WorldPlace::of(const SceneObject& object) {
    const Transform& t = object.transform();
    const SceneObject* parent = object.parent();
    if (!parent)
        return {t.localPosition, t.localRotation};
    follow(*parent);
    return {glm::vec3(parentMatrix * glm::vec4(t.localPosition, 1.0f)),
            parentRotation * t.localRotation};
}

} // namespace rr
