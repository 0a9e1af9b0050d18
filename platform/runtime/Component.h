#pragma once

#include "platform/runtime/Ref.h"

#include <cstdint>
#include <type_traits>

namespace rr {

class Runtime;
class SceneObject;

// Something attached to a scene object: a script, a widget, a collider. The runtime calls the
// lifecycle callbacks below in the order written at the top of Runtime.cpp; only components of
// objects active in the hierarchy, and enabled, get frames and triggers.
class Component : public Trackable {
  public:
    ~Component() override = default;

    SceneObject& object() const { return *owner; }
    Runtime& runtime() const;
    bool enabled() const { return enabledFlag; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onTriggerEnter(SceneObject&) {}
    virtual void onTriggerExit(SceneObject&) {}
    virtual void onDestroy() {}

    // Whether a component class has frame callbacks of its own. The runtime calls only those:
    // most components (widgets, colliders, renderers) have none, and a scene has hundreds.
    template <class T>
    static constexpr bool ownFrame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
    template <class T>
    static constexpr bool ownLateFrame =
        !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;

  private:
    friend class SceneObject;
    friend class Runtime;
    SceneObject* owner = nullptr;
    std::uint64_t serial = 0; // creation order
    bool takesFrames = true;
    bool takesLateFrames = true;
    bool enabledFlag = true;
    bool created = false;
    bool started = false;
    bool live = false; // onEnable has run and onDisable has not
    bool gone = false; // torn down: never enabled again
};

} // namespace rr
