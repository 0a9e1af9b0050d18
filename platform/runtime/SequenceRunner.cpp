#include "platform/runtime/SequenceRunner.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <algorithm>

namespace rr {

SequenceRunner::~SequenceRunner() {
    for (Entry& entry : entries)
        entry.handle.destroy();
}

void SequenceRunner::start(const Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle)
        return;
    handle.promise().runtime = &runtime;
    entries.push_back({handle, &owner, owner.lifeToken(), false});
    // Run up to the first wait now, as a started routine does.
    resume(handle);
    dropFinished();
}

void SequenceRunner::stop(const Component& owner) {
    // Only marked here: the sequence asking may be the one running right now.
    for (Entry& entry : entries)
        if (entry.owner == &owner)
            entry.cancelled = true;
    dropFinished();
}

bool SequenceRunner::waitOver(const SequenceWait& wait, const Clock& clock) {
    switch (wait.kind) {
    case SequenceWait::Kind::None:
        return true;
    case SequenceWait::Kind::ScaledSeconds:
        return clock.time() >= wait.until;
    case SequenceWait::Kind::RealSeconds:
        return clock.realTime() >= wait.until;
    case SequenceWait::Kind::NextFrame:
        return clock.frameCount() > wait.afterFrame;
    }
    return true;
}

void SequenceRunner::resume(Sequence::Handle handle) {
    handle.promise().wait = {};
    ++resuming;
    handle.resume();
    --resuming;
}

bool SequenceRunner::ownerGone(const Entry& entry) {
    return entry.life.expired() || !entry.owner->object().activeInHierarchy();
}

void SequenceRunner::resumeDue(const Clock& clock) {
    // Index loop over the entries present at the start: a resumed sequence may start others,
    // which wait for the next frame.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        if (entry.cancelled || entry.handle.done())
            continue;
        if (ownerGone(entry)) {
            entry.cancelled = true;
            continue;
        }
        if (!waitOver(entry.handle.promise().wait, clock))
            continue;
        Sequence::Handle handle = entry.handle; // entries may grow while it runs
        resume(handle);
    }
    dropFinished();
}

std::size_t SequenceRunner::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [](const Entry& e) { return !e.cancelled && !e.handle.done(); }));
}

void SequenceRunner::dropFinished() {
    if (resuming > 0)
        return;
    std::erase_if(entries, [](Entry& e) {
        if (!e.cancelled && !e.handle.done())
            return false;
        e.handle.destroy();
        return true;
    });
}

} // namespace rr
