/*
 * Copies a template by running its recipe on a fresh object, which already has the name, tag,
 * position and rotation when the recipe sees it.
 */
#include "platform/runtime/Prefab.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

SceneObject* Prefab::instantiate(SceneObject& templateObject, const glm::vec3& position,
                                 const glm::quat& rotation, SceneObject* parent) {
    Prefab* prefab = templateObject.get<Prefab>();
    if (!prefab || !prefab->recipe) {
        Log::warn("cannot copy \"", templateObject.name(), "\": it is not a template");
        return nullptr;
    }
    Runtime& runtime = templateObject.runtime();
    // Holds back onCreate until the recipe has wired the copy; within an outer build it waits for
    // that one's end.
    runtime.beginBuild();
    SceneObject& copy = parent ? parent->addChild(templateObject.name())
                               : runtime.activeScene().create(templateObject.name());
    copy.setTag(templateObject.tag());
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    prefab->recipe(copy);
    runtime.endBuild();
    return &copy;
}

} // namespace rr
