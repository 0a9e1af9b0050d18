#pragma once

#include "platform/runtime/Sequence.h"

#include <memory>
#include <vector>

namespace rr {

class Clock;
class Component;
class Runtime;

// The running timed sequences, each tied to the script that started it.
class SequenceRunner {
  public:
    explicit SequenceRunner(Runtime& runtime) : runtime(runtime) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    void start(const Component& owner, Sequence sequence);
    void stop(const Component& owner);
    // Resumes every sequence whose wait is over; ends those whose owner is gone or inactive.
    void resumeDue(const Clock& clock);
    std::size_t running() const;

  private:
    struct Entry {
        Sequence::Handle handle;
        const Component* owner;
        std::weak_ptr<const void> life;
        bool cancelled;
    };
    static bool waitOver(const SequenceWait& wait, const Clock& clock);
    static bool ownerGone(const Entry& entry);
    void resume(Sequence::Handle handle);
    void dropFinished();

    Runtime& runtime;
    std::vector<Entry> entries;
    int resuming = 0;
};

} // namespace rr
