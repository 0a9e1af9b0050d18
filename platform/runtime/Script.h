#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Sequence.h"

#include <functional>
#include <string>
#include <utility>

namespace rr {

// Base of every behaviour. Adds delayed calls and timed sequences to the component callbacks.
class Script : public Component {
  public:
    // Calls method on this script after `delay` seconds of scaled time. The call is dropped if
    // the script's object is destroyed first; two calls of one method are independent.
    template <class C> void invoke(float delay, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        Ref<C> ref(self);
        scheduleCall(delay, [ref, method] {
            if (C* target = ref.get())
                (target->*method)();
        });
    }
    // Drops every pending delayed call of this script.
    void cancelInvokes();
    // Starts a timed sequence owned by this script; it runs up to its first wait at once.
    void startSequence(Sequence sequence);
    // Ends every running sequence of this script.
    void stopSequences();

  private:
    void scheduleCall(float delay, std::function<void()> call);
};

} // namespace rr
