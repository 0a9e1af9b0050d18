#include "garage/CarPurchase.h"

#include "garage/CarCatalogue.h"
#include "shell/ProgressStore.h"

namespace rr {

bool CarPurchase::owned(const ProgressStore& store, int index) {
    if (index == 0)
        return true;
    const std::optional<StoreKey> key = CarCatalogue::unlockKey(index);
    return key && store.getInt(*key) == 1;
}

CarPurchase::Outcome CarPurchase::press(ProgressStore& store, int index, std::string_view priceText,
                                        bool confirmed, Showroom showroom) {
    Outcome outcome;
    outcome.coins = store.getInt(keys::earn);
    outcome.coinsLeft = outcome.coins;
    const bool garage = showroom == Showroom::Garage;
    const std::optional<CarCatalogue::Car> car = CarCatalogue::find(index);
    if (!car || (!garage && index > arrowsLastCar))
        return outcome;
    outcome.unlockKey = CarCatalogue::unlockKey(index);
    outcome.achievement = garage ? car->achievement : 0;
    outcome.starCar = garage && car->kind == CarCatalogue::Kind::Stars;
    if (owned(store, index)) {
        outcome.result = Result::Choose;
        return outcome;
    }
    const std::optional<std::int32_t> price = CarCatalogue::parsePrice(priceText);
    if (!price) {
        outcome.result = Result::Unpriced;
        return outcome;
    }
    outcome.price = *price;
    outcome.stars = store.getInt(keys::TotalStars);
    if (outcome.coins < outcome.price) {
        outcome.result =
            outcome.starCar ? Result::InsufficientCoinsOrStars : Result::InsufficientCoins;
        return outcome;
    }
    if (outcome.starCar && outcome.stars < car->starsNeeded) {
        outcome.result = Result::InsufficientStars;
        return outcome;
    }
    if (!confirmed) {
        outcome.result = Result::Confirm;
        return outcome;
    }
    if (outcome.unlockKey)
        store.setInt(*outcome.unlockKey, 1);
    if (garage && index == 1) {
        // Once the first coin car is owned the race stops offering it.
        store.setInt(keys::CivicUnlock, 1);
        outcome.civicUnlock = true;
    }
    outcome.coinsLeft = outcome.coins - outcome.price;
    store.setInt(keys::earn, outcome.coinsLeft);
    outcome.result = Result::Bought;
    return outcome;
}

const char* CarPurchase::refusalText(Result result) {
    switch (result) {
    case Result::InsufficientCoins:
        return "Insufficient Coins";
    case Result::InsufficientCoinsOrStars:
        return "Insufficient Coins/Stars";
    case Result::InsufficientStars:
        return "Insufficient Stars";
    case Result::Choose:
    case Result::NotForSale:
    case Result::Unpriced:
    case Result::Confirm:
    case Result::Bought:
        break;
    }
    return nullptr;
}

} // namespace rr
