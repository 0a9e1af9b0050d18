#include "ads/FreeCashOffer.h"

#include "ads/AdManager.h"
#include "ads/FreeCashPayout.h"
#include "garage/MainMenuController.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Label.h"
#include "shell/ProgressStore.h"

#include <string>

namespace rr {

void FreeCashOffer::onEnable() {
    if (KeyValueStore* kv = runtime().service<KeyValueStore>()) {
        ProgressStore store(*kv);
        if (!store.hasKey(*offer.counterKey))
            store.setInt(*offer.counterKey, 0);
    }
    if (AdManager* ads = AdManager::Instance(runtime()))
        ads->prepareSequence(RewardManager::rewardedSequence);
}

void FreeCashOffer::watchAd() {
    RewardManager* rewards = RewardManager::Instance(runtime());
    AdManager* ads = AdManager::Instance(runtime());
    if (!rewards || !ads) {
        // A video that nothing would pay for is not worth the player's time.
        Log::warn("free cash: no ", rewards ? "ad manager" : "reward manager",
                  "; no rewarded video asked for");
        return;
    }
    // The selection comes before the show, because RewardManager copies RewardType into the
    // video's ticket as it is shown.
    rewards->*offer.flag = 1;
    rewards->RewardType = offer.rewardType;
    ads->ShowSequence(RewardManager::rewardedSequence);
    // Chartboost shows each cached video once: ask for the next one while this one plays.
    ads->prepareSequence(RewardManager::rewardedSequence);
}

void FreeCashOffer::checkCounter() {
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!kv)
        return;
    ProgressStore store(*kv);
    const FreeCashPayout::Outcome outcome =
        FreeCashPayout::check(store, *offer.counterKey, offer.target, offer.coins, ad != 0);
    if (outcome.paid) {
        ad = 1;
        // The garage's counters, on the page under the panel and on the showroom's, show the
        // payout at once.
        if (MainMenuController* garage = MainMenuController::instance(runtime()))
            garage->TotalCoinsTextUpdate();
        if (Label* text = FreeCashText.get())
            text->text = offer.popupText;
        if (SceneObject* popup = FreeCashPopup.get())
            popup->setActive(true);
        invoke(payoutLockSeconds, &FreeCashOffer::ResetAD);
    }
    if (Label* counter = AdsText.get())
        counter->text = std::to_string(outcome.counter);
}

void FreeCashOffer::ResetAD() {
    ad = 0;
}

} // namespace rr
