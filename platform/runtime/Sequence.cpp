/*
 * Manages the life of a coroutine handle and records what a suspended sequence waits for. Each
 * awaitable writes its condition into the promise, where the runner reads it to decide when to
 * resume. The promise's runtime pointer must be set before the first resume, since both awaitables
 * read the clock through it.
 */
#include "platform/runtime/Sequence.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"

namespace rr {

void Sequence::promise_type::unhandled_exception() {
    // A sequence is a script: it must not take the frame down with it.
    Log::error("a timed sequence failed and was ended");
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle)
        handle.destroy();
}

void WaitSeconds::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    const Clock& clock = promise.runtime->clock();
    promise.wait.kind = real ? SequenceWait::Kind::RealSeconds : SequenceWait::Kind::ScaledSeconds;
    // An absolute time: seconds(2) awaited at scaled time 10 gives 12.
    promise.wait.until = (real ? clock.realTime() : clock.time()) + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle handle) const {
    auto& promise = handle.promise();
    promise.wait.kind = SequenceWait::Kind::NextFrame;
    // The runner needs a greater count, so a sequence suspended in frame 7 resumes in frame 8 at
    // the earliest.
    promise.wait.afterFrame = promise.runtime->clock().frameCount();
}

} // namespace rr
