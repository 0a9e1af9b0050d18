#pragma once

#include "ads/AdNetwork.h"

#include <vector>

namespace rr {

// One row of the ad sequence table: the networks tried in turn, one per request, and the
// fail-over network tried once when the chosen one has nothing ready.
class AdSequence {
  public:
    std::vector<AdNetwork> adSequence;
    AdNetwork failOver = AdNetwork::EMPTY;
    // Swallow the first request on this sequence after launch (the splash screen's).
    bool skipFirst = true;

    AdSequence() = default;
    AdSequence(std::vector<AdNetwork> networks, AdNetwork failOver, bool skipFirst)
        : adSequence(std::move(networks)), failOver(failOver), skipFirst(skipFirst) {}

    // Rotation position: the index into adSequence of the network tried on the next request.
    int Count() const { return count; }
    void Count(int value) { count = value; }
    // Whether no request was made yet; reading it clears it.
    bool IsFirst() {
        const bool was = isFirst;
        isFirst = false;
        return was;
    }

  private:
    int count = 0;
    bool isFirst = true;
};

} // namespace rr
