#pragma once

#include <cstdint>

namespace rr {

class ProgressStore;
class StoreKey;

// The free cash offers' payout rule over the progress store. An offer counts watched videos in
// its counter key; once the counter has reached the offer's target, the offer pays its coins into
// "earn" and counts from 0 again.
class FreeCashPayout {
  public:
    struct Outcome {
        bool paid = false;
        std::int32_t coins = 0;   // added to "earn" by this check
        std::int32_t counter = 0; // the counter as it reads after the check, for the offer's text
    };

    // One check of an offer. While `locked` (the offer paid a moment ago) it pays nothing, however
    // far the counter is; a missing counter reads 0.
    static Outcome check(ProgressStore& store, const StoreKey& counterKey, std::int32_t target,
                         std::int32_t coins, bool locked);
};

} // namespace rr
