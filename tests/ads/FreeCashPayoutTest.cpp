/*
 * Runs the payout rule of a free-cash offer over a table of counters and balances, and checks both
 * the outcome it returns and what it leaves in the store.
 */
#include "ads/FreeCashPayout.h"

#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "shell/StoreKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace rr {
namespace {

constexpr std::int32_t maxCoins = std::numeric_limits<std::int32_t>::max();

// One check of offer 1's rule (3000 coins at 3 videos) from a given counter and balance.
TEST(FreeCashPayout, PaysAtTheTargetOnlyWhenUnlockedAndCountsFromZeroAgain) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> counter; // empty: the key was never written
        std::int32_t earn;
        bool locked;
        bool paid;
        std::int32_t counterAfter;
        std::int32_t earnAfter;
    };
    // The last row starts one below the 32-bit maximum: 3000 more would overflow, so the balance
    // stops at the maximum while the counter still returns to 0.
    const Case cases[] = {
        {"one video short", 2, 100, false, false, 2, 100},
        {"exactly at the target", 3, 100, false, true, 0, 3100},
        {"above the target", 7, 0, false, true, 0, 3000},
        {"locked after a payout", 3, 100, true, false, 3, 100},
        {"never counted", std::nullopt, 100, false, false, 0, 100},
        {"a balance at the top stays there", 3, maxCoins - 1, false, true, 0, maxCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each row keeps an absent key absent, as the never-counted row needs.
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        if (c.counter)
            store.setInt(keys::AdsIncrement2000, *c.counter);
        store.setInt(keys::earn, c.earn);
        const FreeCashPayout::Outcome outcome =
            FreeCashPayout::check(store, keys::AdsIncrement2000, 3, 3000, c.locked);
        EXPECT_EQ(outcome.paid, c.paid);
        // The outcome names the full offer even when the balance is capped: the last row gains 1
        // coin but reports 3000.
        EXPECT_EQ(outcome.coins, c.paid ? 3000 : 0);
        EXPECT_EQ(outcome.counter, c.counterAfter);
        EXPECT_EQ(store.getInt(keys::AdsIncrement2000), c.counterAfter);
        EXPECT_EQ(store.getInt(keys::earn), c.earnAfter);
    }
}

} // namespace
} // namespace rr
