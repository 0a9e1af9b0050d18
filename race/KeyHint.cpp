/*
 * Rewrites the label on its own object with the control hint for the current input state.
 */
#include "race/KeyHint.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Label.h"

namespace rr {

void KeyHint::show() {
    Label* label = object().get<Label>();
    const PlayerInput* input = runtime().service<PlayerInput>();
    if (!label)
        return;
    // Without an input service the label is blanked, so no outdated hint stays.
    if (!input) {
        label->text.clear();
        return;
    }
    label->text =
        ControlHints::hint(action, input->lastUsed(), ControlHints::padInUse(runtime(), *input),
                           input->currentBindings());
}

} // namespace rr
