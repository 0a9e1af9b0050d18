/*
 * Turns the player's progress into three house ads: a career, a car and free drive. Small helpers
 * each fill one ad, and current() reads the store to choose which career and which car they are
 * given.
 */
#include "scenes/HousePromotions.h"

#include "content/CarModels.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/IconNames.h"
#include "shell/CareerMode.h"
#include "shell/ProgressStore.h"

#include <cctype>
#include <string>

namespace rr {

namespace {
// The same words and colours as the mode cards, so an ad reads as the screen it leads to.
HousePromotion career(bool second) {
    HousePromotion p;
    if (second) {
        p.title = "IMPOSSIBLE";
        p.line = "20 levels on the edge";
        p.picture = std::string(IconNames::nitro);
        p.color = {0.85f, 0.25f, 0.25f, 1.0f};
    } else {
        p.title = "STUNT CAREER";
        p.line = "20 levels of ramps and loops";
        p.picture = std::string(IconNames::car);
        p.color = {0.15f, 0.45f, 0.9f, 1.0f};
    }
    // The action is not set here, so a career ad keeps the default of HousePromotion.
    return p;
}

HousePromotion car(int index, bool owned) {
    HousePromotion p;
    std::string name(CarModels::name(index));
    // toupper() is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p.title = "THE " + name;
    p.line = owned ? "Tune it up in the garage" : "Waiting for you in the garage";
    p.action = owned ? "UPGRADE" : "GET IT";
    p.picture = std::string(IconNames::car);
    const glm::vec4 paint = CarModels::defaultPaint(index);
    p.color = {paint.r, paint.g, paint.b, 1.0f};
    return p;
}

HousePromotion freeDrive() {
    HousePromotion p;
    p.title = "FREE DRIVE";
    p.line = "The open city, with gifts";
    p.action = "DRIVE NOW";
    p.picture = std::string(IconNames::steeringWheel);
    p.color = {0.2f, 0.65f, 0.35f, 1.0f};
    return p;
}

// Car 0 is free; cars 1 to 9 are owned by their flag.
int carToOffer(const ProgressStore& store, bool* owned) {
    // The lowest index without its flag wins: with cars 1 and 2 bought, car 3 is offered even if
    // car 5 is owned.
    for (int i = 1; i < CarModels::count; ++i)
        if (store.getInt(keys::UnlockVehical(i)) != 1) {
            *owned = false;
            return i;
        }
    *owned = true;
    return CarModels::valid(store.getInt(keys::vehical));
}
} // namespace

std::vector<HousePromotion> HousePromotions::current(const ProgressStore& store) {
    // Equal progress counts as behind, so 4 against 4 promotes the second career, and 3 against 4
    // the first.
    const bool secondBehind =
        store.getInt(CareerMode::second().unlockKey) <= store.getInt(CareerMode::first().unlockKey);
    bool owned = false;
    const int offered = carToOffer(store, &owned);
    return {career(secondBehind), car(offered, owned), freeDrive()};
}

std::vector<HousePromotion> HousePromotions::current(Runtime& runtime) {
    if (KeyValueStore* kv = runtime.service<KeyValueStore>())
        return current(ProgressStore(*kv));
    // Without a store the choices are fixed: the second career, and car 1 as not owned.
    return {career(true), car(1, false), freeDrive()};
}

} // namespace rr
