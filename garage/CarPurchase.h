#pragma once

#include "shell/StoreKey.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rr {

class ProgressStore;

// The showroom's purchase rule over the progress store: what a press of the select-or-buy button
// does for a vehicle index. An owned car is to be chosen; a locked one needs coins that cover its
// price and, for a star car, enough stars; the first press only asks, and a confirmed press buys:
// the car's unlock key holds 1 and its price leaves "earn". The garage shows the outcome.
class CarPurchase {
  public:
    // Which showroom sells: the garage's, with its star cars and the achievement (and for the
    // first coin car "CivicUnlock") a purchase earns, or the simpler arrows showroom, whose cars
    // 1 to 9 cost coins only and earn nothing more.
    enum class Showroom { Garage, Arrows };
    static constexpr int arrowsLastCar = 9;

    enum class Result {
        Choose,                   // the free car or an owned one: the garage chooses it
        NotForSale,               // no such vehicle index: nothing happens
        Unpriced,                 // its price text is not a decimal number: it cannot be bought
        InsufficientCoins,        // a coin car whose price the coins do not cover
        InsufficientCoinsOrStars, // a star car whose price the coins do not cover
        InsufficientStars,        // a star car with the coins but too few stars
        Confirm,                  // the checks passed; the player is asked to confirm
        Bought,                   // confirmed and bought; the car is owned, not chosen
    };
    struct Outcome {
        Result result = Result::NotForSale;
        std::int32_t coins = 0;            // "earn" as the press read it
        std::int32_t price = 0;            // the car's price, once read
        std::int32_t stars = 0;            // "TotalStars" as the press read it
        std::int32_t coinsLeft = 0;        // "earn" after the press
        std::optional<StoreKey> unlockKey; // the key that a purchase sets to 1
        bool civicUnlock = false;          // a purchase also set "CivicUnlock"
        int achievement = 0;               // the achievement its purchase earns; 0 for none
        bool starCar = false;
    };

    // The car is the free one or its unlock key holds 1.
    static bool owned(const ProgressStore& store, int index);
    // One press for vehicle index; `confirmed` when the press comes from the confirmation.
    static Outcome press(ProgressStore& store, int index, std::string_view priceText,
                         bool confirmed, Showroom showroom = Showroom::Garage);
    // What the insufficient panel says for a refusal; null for any other result.
    static const char* refusalText(Result result);
};

} // namespace rr
