/*
 * Hides the popup, and does nothing when its handle is null.
 */
#include "ads/FreeCashScript.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

void FreeCashScript::CloseFreeCashPopup() {
    if (SceneObject* popup = FreeCashPopup.get())
        popup->setActive(false);
}

} // namespace rr
