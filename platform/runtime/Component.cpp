/*
 * Passes a component's enabled switch on to the runtime, which runs the callbacks; before onCreate
 * only the flag changes, and the runtime's later enabling pass reads it.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

Runtime& Component::runtime() const {
    return owner->runtime();
}

bool Component::isActiveAndEnabled() const {
    return enabledFlag && owner && owner->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabledFlag == on)
        return;
    enabledFlag = on;
    if (!created)
        return;
    if (on)
        runtime().enableIfLive(*this);
    else
        runtime().disableIfLive(*this);
}

} // namespace rr
