/*
 * Each side swaps the slot it owns for the middle one, so the three indices stay distinct; the
 * fresh bit travels with the middle index and marks a slot not yet read.
 */
#include "platform/audio/SnapshotExchange.h"

namespace rr {

void SnapshotExchange::publish() {
    backIndex = middle.exchange(backIndex | freshBit, std::memory_order_acq_rel) & indexMask;
}

const MixSnapshot& SnapshotExchange::latest() {
    // Swapping without the fresh bit would hand the reader back an older slot.
    if (middle.load(std::memory_order_acquire) & freshBit)
        frontIndex = middle.exchange(frontIndex, std::memory_order_acq_rel) & indexMask;
    return slots[frontIndex];
}

} // namespace rr
