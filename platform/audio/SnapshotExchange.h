#pragma once

#include "platform/audio/MixSnapshot.h"

#include <array>
#include <atomic>

namespace rr {

// Hands snapshots from the game thread to the audio thread without either waiting: three
// slots, one being written, one being read and one in between, swapped by a single atomic.
// The writer never touches the slot being read, so the clips that slot holds stay alive.
class SnapshotExchange {
  public:
    // Game thread: the slot to fill; nobody reads it until publish().
    MixSnapshot& back() { return slots[backIndex]; }
    // Game thread: makes the filled slot the newest.
    void publish();
    // Audio thread: the newest published snapshot; the same one again until another arrives.
    const MixSnapshot& latest();

  private:
    static constexpr int indexMask = 3;
    static constexpr int freshBit = 4;

    std::array<MixSnapshot, 3> slots;
    int backIndex = 0;
    int frontIndex = 1;
    std::atomic<int> middle{2};
};

} // namespace rr
