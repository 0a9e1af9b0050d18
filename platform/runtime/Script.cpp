/*
 * Passes a script's delayed calls and timed sequences to the runtime's shared queues, with the
 * script itself as the owner by which they are later cancelled.
 */
#include "platform/runtime/Script.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void Script::scheduleCall(float delay, std::function<void()> call) {
    runtime().delayedCalls().add(*this, delay, std::move(call));
}

void Script::cancelInvokes() {
    runtime().delayedCalls().cancel(*this);
}

void Script::startSequence(Sequence sequence) {
    runtime().sequences().start(*this, std::move(sequence));
}

void Script::stopSequences() {
    runtime().sequences().stop(*this);
}

} // namespace rr
