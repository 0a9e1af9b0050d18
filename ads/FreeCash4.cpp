/*
 * Runs FreeCashOffer on its own terms; the button method's 50000 plays no part, the row pays
 * 20000.
 */
#include "ads/FreeCash4.h"

namespace rr {

namespace {
const FreeCashOffer::Terms offerTerms{
    &RewardManager::is20000, RewardId::FreeCash4, &keys::AdsIncrement20000, 20, 20000, "20000"};
} // namespace

FreeCash4::FreeCash4() : FreeCashOffer(offerTerms) {}

void FreeCash4::WatchAdFor50000() {
    watchAd();
}

void FreeCash4::onFrame() {
    checkCounter();
}

} // namespace rr
