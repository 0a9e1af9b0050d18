#pragma once

#include "platform/runtime/Ref.h"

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

  private:
    friend class SceneObject;
    friend class Runtime;
    SceneObject* owner = nullptr;
    bool enabledFlag = true;
    bool created = false;
    bool started = false;
    bool live = false; // onEnable has run and onDisable has not
    bool gone = false; // torn down: never enabled again
};

} // namespace rr
