#include "ads/FreeCashPayout.h"

#include "shell/ProgressStore.h"
#include "shell/StoreKey.h"

namespace rr {

FreeCashPayout::Outcome FreeCashPayout::check(ProgressStore& store, const StoreKey& counterKey,
                                              std::int32_t target, std::int32_t coins,
                                              bool locked) {
    Outcome outcome;
    if (!locked && store.getInt(counterKey) >= target) {
        store.setInt(counterKey, 0);
        // Saturating: a balance near the top of the range stays there instead of wrapping.
        store.addInt(keys::earn, coins);
        outcome.paid = true;
        outcome.coins = coins;
    }
    outcome.counter = store.getInt(counterKey);
    return outcome;
}

} // namespace rr
