/*
 * Maintains the object tree as objects are added, moved, switched on or off and given components.
 * An object's unique_ptr lies in its parent's child list, or in the scene's root list when
 * parentObject is null, and setParent carries it between such lists. setActive and setParent
 * compare the effective active state before and after their change; if it differs, propagateActive
 * passes it to the components and descendants. Changes are also reported to the runtime through
 * objectsChanged.
 */
#include "platform/runtime/SceneObject.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"

#include <algorithm>

namespace rr {

SceneObject::SceneObject(Runtime& runtime, Scene& scene, std::string name)
    : owningRuntime(&runtime), owningScene(&scene), objectName(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string value) {
    objectName = std::move(value);
    owningRuntime->objectsChanged();
}

void SceneObject::setTag(std::string value) {
    objectTag = std::move(value);
    owningRuntime->objectsChanged();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parentObject)
        if (!o->activeFlag)
            return false;
    return true;
}

// Callbacks follow the effective state, not the flag. Switching on a child under an inactive
// parent gives false before and after, so nothing is enabled until the parent itself comes on.
void SceneObject::setActive(bool on) {
    if (activeFlag == on)
        return;
    owningRuntime->objectsChanged();
    const bool wasActive = activeInHierarchy();
    activeFlag = on;
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive)
        propagateActive(nowActive);
}

void SceneObject::propagateActive(bool nowActive) {
    for (const auto& c : componentList) {
        if (nowActive)
            owningRuntime->enableIfLive(*c);
        else
            owningRuntime->disableIfLive(*c);
    }
    // Children that are inactive themselves see no change. Index loop: a callback may add.
    for (std::size_t i = 0; i < childObjects.size(); ++i)
        if (childObjects[i]->activeFlag)
            childObjects[i]->propagateActive(nowActive);
}

SceneObject& SceneObject::addChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(*owningRuntime, *owningScene, std::move(childName));
    child->parentObject = this;
    childObjects.push_back(std::move(child));
    owningRuntime->objectsChanged();
    return *childObjects.back();
}

// Direct children are all tried before going deeper, so a direct child wins over a grandchild of
// the same name even when it comes later in the list.
SceneObject* SceneObject::findChild(std::string_view childName) const {
    for (const auto& child : childObjects)
        if (child->objectName == childName)
            return child.get();
    for (const auto& child : childObjects)
        if (SceneObject* found = child->findChild(childName))
            return found;
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::detach(SceneObject& child) {
    auto it = std::find_if(childObjects.begin(), childObjects.end(),
                           [&](const auto& p) { return p.get() == &child; });
    if (it == childObjects.end())
        return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    childObjects.erase(it);
    owned->parentObject = nullptr;
    owningRuntime->objectsChanged();
    return owned;
}

void SceneObject::moveToScene(Scene& target) {
    owningScene = &target;
    for (auto& child : childObjects)
        child->moveToScene(target);
}

void SceneObject::setParent(SceneObject* newParent) {
    if (newParent == parentObject)
        return;
    for (const SceneObject* p = newParent; p; p = p->parentObject)
        if (p == this)
            return; // never under one's own child
    // Read while the old parent is still linked: detach clears parentObject, and the old state
    // could not be worked out after that.
    const bool wasActive = activeInHierarchy();
    owningRuntime->objectsChanged();
    // From here self owns the very object this method runs on, so it has to end up in a list
    // below; letting it go would destroy the object in mid-call.
    std::unique_ptr<SceneObject> self =
        parentObject ? parentObject->detach(*this) : owningScene->detach(*this);
    if (!self)
        return;
    if (newParent) {
        self->parentObject = newParent;
        if (&newParent->scene() != owningScene)
            moveToScene(newParent->scene());
        newParent->childObjects.push_back(std::move(self));
    } else {
        // Detaching leaves owningScene unchanged, so a former child becomes a root of the scene it
        // was already in.
        owningScene->adopt(std::move(self));
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive)
        propagateActive(nowActive);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    component->owner = this;
    // Taken before the move, which leaves component null.
    Component& ref = *component;
    componentList.push_back(std::move(component));
    owningRuntime->objectsChanged();
    owningRuntime->componentAdded(ref);
}

} // namespace rr
