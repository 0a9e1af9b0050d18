#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class Runtime;
class Scene;

// An object of a scene: a name, a tag, an active flag, a place in the hierarchy, a transform and
// its components. Objects are owned by their parent (or, at the root, by their scene) and are
// reached from elsewhere through Ref handles.
class SceneObject : public Trackable {
  public:
    SceneObject(Runtime& runtime, Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return objectName; }
    void setName(std::string value);
    const std::string& tag() const { return objectTag; }
    void setTag(std::string value);
    bool compareTag(std::string_view value) const { return objectTag == value; }

    bool activeSelf() const { return activeFlag; }
    // It and all its parents are active.
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return destroyPending; }

    Transform& transform() { return objectTransform; }
    const Transform& transform() const { return objectTransform; }
    SceneObject* parent() const { return parentObject; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return childObjects; }
    // Creates a child object (active) under this one.
    SceneObject& addChild(std::string childName);
    // The first direct or deeper child with this name, active or not.
    SceneObject* findChild(std::string_view childName) const;
    // Moves this object under a new parent (or to the root of its scene with nullptr), keeping
    // its local transform.
    void setParent(SceneObject* newParent);
    Scene& scene() const { return *owningScene; }
    Runtime& runtime() const { return *owningRuntime; }

    template <class T, class... Args> T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->takesFrames = Component::ownFrame<T>;
        component->takesLateFrames = Component::ownLateFrame<T>;
        attach(std::move(component));
        return ref;
    }
    template <class T> T* get() const {
        for (const auto& c : componentList)
            if (auto* typed = dynamic_cast<T*>(c.get()))
                return typed;
        return nullptr;
    }
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (T* own = get<T>())
            return own;
        for (const auto& child : childObjects) {
            if (!includeInactive && !child->activeSelf())
                continue;
            if (T* found = child->getInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

  private:
    friend class Runtime;
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    void propagateActive(bool nowActive);
    std::unique_ptr<SceneObject> detach(SceneObject& child);
    void moveToScene(Scene& target);

    Runtime* owningRuntime;
    Scene* owningScene;
    std::string objectName;
    std::string objectTag = "Untagged";
    bool activeFlag = true;
    bool destroyPending = false;
    SceneObject* parentObject = nullptr;
    Transform objectTransform{*this};
    std::vector<std::unique_ptr<SceneObject>> childObjects;
    std::vector<std::unique_ptr<Component>> componentList;
};

} // namespace rr
