/*
 * Checks what pressing a car's button answers and what it changes in the progress store. Tables of
 * cases set coins and stars, make one press and compare both the outcome and the stored keys, so a
 * refusal that spent something would show. Purchases are followed through to the owned state,
 * where the next press chooses the car. The arrows showroom has its own cases, since its rules
 * leave stars and rewards out.
 */
#include "garage/CarPurchase.h"

#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rr {
namespace {

using R = CarPurchase::Result;

// One row of a table: the balances to store, the press to make and the answer expected. The text
// in what only labels a failure.
struct Press {
    const char* what;
    int car;
    const char* price;
    std::int32_t coins;
    std::int32_t stars;
    bool confirmed;
    R result;
};

// Writes both balances before each press, so rows that share a store do not inherit coins or stars
// from one another.
CarPurchase::Outcome press(ProgressStore& store, const Press& p) {
    store.setInt("earn", p.coins);
    store.setInt("TotalStars", p.stars);
    return CarPurchase::press(store, p.car, p.price, p.confirmed);
}

// Every press that does not buy leaves the store as it was, whatever it answers.
TEST(CarPurchase, APressThatDoesNotBuySaysWhyAndSpendsNothing) {
    auto kv = KeyValueStore::inMemory();
    ProgressStore store(*kv);
    // Both keys must exist before the first row counts the keys. Otherwise press() would add them
    // itself, and the size check would fail although nothing was bought.
    store.setInt("earn", 0);
    store.setInt("TotalStars", 0);
    // The rows sit on either side of each limit: car 2 is refused at 19 stars and goes on to
    // Confirm at 20, car 7 at 74 and 75. Coins are judged before stars. Car 2 with 2999 coins
    // against 3000 gets InsufficientCoinsOrStars even with its 20 stars, and InsufficientStars
    // appears once the coins suffice. Refusals come with or without confirmation.
    const Press presses[] = {
        {"the free car", 0, "0", 10, 0, true, R::Choose},
        {"coins exactly the price, first press", 1, "3000", 3000, 0, false, R::Confirm},
        {"a coin car one coin short", 3, "3000", 2999, 100, true, R::InsufficientCoins},
        {"a star car short of coins with the stars", 2, "3000", 2999, 20, true,
         R::InsufficientCoinsOrStars},
        {"a star car short of coins and stars", 4, "3000", 0, 0, false,
         R::InsufficientCoinsOrStars},
        {"car 2 with 19 stars", 2, "3000", 5000, 19, true, R::InsufficientStars},
        {"car 2 with 20 stars", 2, "3000", 5000, 20, false, R::Confirm},
        {"car 4 with 49 stars", 4, "100", 5000, 49, true, R::InsufficientStars},
        {"car 7 with 74 stars", 7, "100", 5000, 74, true, R::InsufficientStars},
        {"car 7 with 75 stars", 7, "100", 5000, 75, false, R::Confirm},
        {"a price that is not a number", 5, "12a", 5000, 0, true, R::Unpriced},
        {"no price", 5, "", 5000, 0, true, R::Unpriced},
        {"a negative price", 5, "-10", 5000, 0, true, R::Unpriced},
        {"beyond the showroom", 11, "100", 5000, 0, true, R::NotForSale},
        {"below the showroom", -1, "100", 5000, 0, true, R::NotForSale},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        const std::size_t keys = kv->size();
        const CarPurchase::Outcome outcome = press(store, p);
        EXPECT_EQ(outcome.result, p.result);
        EXPECT_EQ(outcome.coins, p.coins);
        EXPECT_EQ(outcome.coinsLeft, p.coins);
        EXPECT_EQ(store.getInt("earn"), p.coins);
        EXPECT_EQ(kv->size(), keys);
        // Ownership is asked only for cars 1 to 10. Car 0 is the free one, which answers Choose,
        // and the other rows lie outside the showroom.
        if (p.car >= 1 && p.car <= 10) {
            EXPECT_FALSE(CarPurchase::owned(store, p.car));
        }
    }
}

TEST(CarPurchase, AConfirmedPressBuysWithTheCarsKeyAndAchievement) {
    // The balance left is coins minus price, as in 10000 - 4500 = 5500 for car 2. An achievement
    // of 0 means none is earned.
    struct Bought {
        int car;
        const char* price;
        std::int32_t coins;
        std::int32_t stars;
        std::int32_t left;
        int achievement;
        bool civic;
    };
    const Bought cases[] = {
        {1, "3000", 3000, 0, 0, 5, true}, // coins exactly the price leave none
        {2, "4500", 10000, 20, 5500, 7, false},
        {7, "9000", 9000, 80, 0, 18, false},
        {9, "100", 250, 0, 150, 20, false},
        {10, "1", 1, 0, 0, 0, false}, // the last car earns no achievement
    };
    for (const Bought& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        // A new store for each car, so that one purchase cannot leave its keys for the next case.
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        // The label and the expected result are left blank in this row, because press() reads
        // neither.
        const CarPurchase::Outcome outcome =
            press(store, {"", c.car, c.price, c.coins, c.stars, true, {}});
        EXPECT_EQ(outcome.result, R::Bought);
        EXPECT_EQ(outcome.coinsLeft, c.left);
        EXPECT_EQ(store.getInt("earn"), c.left);
        EXPECT_EQ(outcome.achievement, c.achievement);
        EXPECT_EQ(outcome.civicUnlock, c.civic);
        EXPECT_EQ(store.getInt("CivicUnlock"), c.civic ? 1 : 0);
        // A missing key also reads as 0, so hasKey is needed to show that the other cars write no
        // CivicUnlock at all.
        EXPECT_EQ(store.hasKey("CivicUnlock"), c.civic);
        EXPECT_EQ(store.getInt(keys::UnlockVehical(c.car)), 1);
        EXPECT_TRUE(CarPurchase::owned(store, c.car));
        // Bought is owned, not chosen: the next press chooses it and spends nothing.
        EXPECT_EQ(press(store, {"", c.car, c.price, c.left, c.stars, false, {}}).result, R::Choose);
        EXPECT_EQ(store.getInt("earn"), c.left);
        EXPECT_FALSE(store.hasKey("vehical"));
    }
}

// The arrows showroom sells cars 1 to 9 for coins alone, and a purchase earns nothing more.
TEST(CarPurchase, TheArrowsShowroomAsksForCoinsOnly) {
    // The same presses get other answers in the default showroom: there car 2 without stars would
    // be refused, and car 7 short of coins would be told InsufficientCoinsOrStars. Car 10, sold
    // there, is not for sale here.
    const Press presses[] = {
        {"a star car with no stars", 2, "100", 100, 0, false, R::Confirm},
        {"a star car one coin short", 7, "100", 99, 100, true, R::InsufficientCoins},
        {"the last car it sells", 9, "100", 100, 0, false, R::Confirm},
        {"a car it does not sell", 10, "100", 100, 0, true, R::NotForSale},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        store.setInt("earn", p.coins);
        EXPECT_EQ(
            CarPurchase::press(store, p.car, p.price, p.confirmed, CarPurchase::Showroom::Arrows)
                .result,
            p.result);
        EXPECT_EQ(store.getInt("earn"), p.coins);
    }
    // In the default showroom these two cars earn achievements 5 and 7, and car 1 also sets
    // CivicUnlock. Here both bring just the car, and 500 - 200 leaves 300 coins.
    for (int car : {1, 2}) {
        SCOPED_TRACE("car " + std::to_string(car));
        auto kv = KeyValueStore::inMemory();
        ProgressStore store(*kv);
        store.setInt("earn", 500);
        const CarPurchase::Outcome outcome =
            CarPurchase::press(store, car, "200", true, CarPurchase::Showroom::Arrows);
        EXPECT_EQ(outcome.result, R::Bought);
        EXPECT_EQ(outcome.achievement, 0);
        EXPECT_FALSE(outcome.civicUnlock);
        EXPECT_FALSE(store.hasKey("CivicUnlock"));
        EXPECT_EQ(store.getInt(keys::UnlockVehical(car)), 1);
        EXPECT_EQ(store.getInt("earn"), 300);
    }
}

// NotForSale and Unpriced have no text either, so a caller must expect null for them as well as
// for the answers that let the press go on.
TEST(CarPurchase, TheLockPanelSaysWhyOnlyForARefusal) {
    EXPECT_STREQ(CarPurchase::refusalText(R::InsufficientCoins), "Insufficient Coins");
    EXPECT_STREQ(CarPurchase::refusalText(R::InsufficientCoinsOrStars), "Insufficient Coins/Stars");
    EXPECT_STREQ(CarPurchase::refusalText(R::InsufficientStars), "Insufficient Stars");
    for (R other : {R::Choose, R::NotForSale, R::Unpriced, R::Confirm, R::Bought})
        EXPECT_EQ(CarPurchase::refusalText(other), nullptr);
}

} // namespace
} // namespace rr
