#include "garage/PanelTimeout.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

void PanelTimeout::onEnable() {
    // Shown again before the last timeout ran: the notice stays for the full time again.
    cancelInvokes();
    invoke(seconds, &PanelTimeout::hide);
}

void PanelTimeout::hide() {
    object().setActive(false);
}

} // namespace rr
