/*
 * Runs FreeCashOffer on its own terms; the button method's 15000 plays no part, the row pays
 * 10000.
 */
#include "ads/FreeCash3.h"

namespace rr {

namespace {
const FreeCashOffer::Terms offerTerms{
    &RewardManager::is10000, RewardId::FreeCash3, &keys::AdsIncrement10000, 10, 10000, "10000"};
} // namespace

FreeCash3::FreeCash3() : FreeCashOffer(offerTerms) {}

void FreeCash3::WatchAdFor15000() {
    watchAd();
}

void FreeCash3::onFrame() {
    checkCounter();
}

} // namespace rr
