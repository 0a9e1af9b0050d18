/*
 * Binds FreeCashOffer to one row of terms; the late-frame check sees counter changes other scripts
 * made that frame.
 */
#include "ads/FreeCash1.h"

namespace rr {

namespace {
const FreeCashOffer::Terms offerTerms{
    &RewardManager::is3000, RewardId::FreeCash1, &keys::AdsIncrement2000, 3, 3000, "2000"};
} // namespace

FreeCash1::FreeCash1() : FreeCashOffer(offerTerms) {}

void FreeCash1::WatchAdFor2000() {
    watchAd();
}

void FreeCash1::onLateFrame() {
    checkCounter();
}

} // namespace rr
