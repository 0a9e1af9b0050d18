/*
 * Keeps a scene's list of root objects, each held by a unique_ptr. New roots are built straight
 * into the list, while detach and adopt pass ownership out and back in when an object changes
 * parent. Every change to the list is reported to the runtime through objectsChanged.
 */
#include "platform/runtime/Scene.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <algorithm>

namespace rr {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime(runtime), sceneName(std::move(name)), index(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::create(std::string objectName) {
    rootObjects.push_back(std::make_unique<SceneObject>(runtime, *this, std::move(objectName)));
    runtime.objectsChanged();
    return *rootObjects.back();
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& root) {
    auto it = std::find_if(rootObjects.begin(), rootObjects.end(),
                           [&](const auto& p) { return p.get() == &root; });
    if (it == rootObjects.end())
        return nullptr;
    // Moved out before the erase, because erasing a slot that still held the pointer would destroy
    // the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    rootObjects.erase(it);
    runtime.objectsChanged();
    return owned;
}

void Scene::adopt(std::unique_ptr<SceneObject> root) {
    rootObjects.push_back(std::move(root));
    runtime.objectsChanged();
}

} // namespace rr
