/*
 * Runs the pause callback when the focus service reports a step away, provided the "Paus" button
 * could be pressed at that moment and time is running.
 */
#include "race/StepAwayPause.h"

#include "platform/input/FocusPause.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"

namespace rr {

void StepAwayPause::listen(Script& owner, std::function<void()> pause) {
    FocusPause* focus = owner.runtime().service<FocusPause>();
    if (!focus)
        return;
    focus->listen(owner,
                  [live = Ref<Script>(&owner), pause = std::move(pause)](FocusPause::Reason) {
                      // The listener holds a Ref, so an owner destroyed meanwhile gives null here
                      // and no pause.
                      if (Script* script = live.get(); script && pausable(script->runtime()))
                          pause();
                  });
}

bool StepAwayPause::pausable(Runtime& runtime) {
    SceneObject* holder = runtime.findByName("Paus");
    const Button* button = holder ? holder->get<Button>() : nullptr;
    if (!button || !button->pressable() || !UiHitTest::reachable(runtime, *button))
        return false;
    // Only a scale of 0 counts as paused; slow motion still counts as running.
    return runtime.clock().timeScale() != 0.0f;
}

} // namespace rr
