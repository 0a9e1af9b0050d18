/*
 * Supplies FreeCashOffer with its terms: at counter 4 nothing is paid, at 5 the coins are.
 */
#include "ads/FreeCash2.h"

namespace rr {

namespace {
const FreeCashOffer::Terms offerTerms{
    &RewardManager::is5000, RewardId::FreeCash2, &keys::AdsIncrement5000, 5, 5000, "5000"};
} // namespace

FreeCash2::FreeCash2() : FreeCashOffer(offerTerms) {}

void FreeCash2::WatchAdFor5000() {
    watchAd();
}

void FreeCash2::onLateFrame() {
    checkCounter();
}

} // namespace rr
