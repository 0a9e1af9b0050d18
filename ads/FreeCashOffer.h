#pragma once

#include "ads/RewardManager.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/StoreKeys.h"

#include <cstdint>

namespace rr {

class Label;
class SceneObject;

// What the four free cash offers share. An offer does not pay per video: each counted video
// adds 1 to the offer's counter in the progress store, and when the counter reaches the
// offer's target the offer pays its coins into "earn", shows its popup and counts from 0 again.
// Its button selects the offer in RewardManager and asks for a rewarded video (sequence 4).
class FreeCashOffer : public Script {
  public:
    // One offer's row. The popup text is the game's own and need not match the coins.
    struct Terms {
        int RewardManager::*flag; // raised in RewardManager when the offer is selected
        RewardId rewardType;
        const FixedKey* counterKey;
        std::int32_t target;
        std::int32_t coins;
        const char* popupText;
    };
    // Seconds after a payout during which the offer pays no more.
    static constexpr float payoutLockSeconds = 5.0f;

    int ab = 0; // not read
    int ad = 0; // payout lock: 1 for 5 s after a payout
    Ref<Label> AdsText;
    Ref<SceneObject> FreeCashPopup;
    Ref<Label> FreeCashText;

    // Invoked by name after a payout: the offer may pay again.
    void ResetAD();
    const Terms& terms() const { return offer; }

    // Enabled: the counter key is created (with 0) if missing, and the rewarded networks are
    // started so that the first video is there when asked for.
    void onEnable() override;

  protected:
    explicit FreeCashOffer(const Terms& terms) : offer(terms) {}
    // The watch button: select this offer, then ask for the rewarded video.
    void watchAd();
    // Pays when the counter has reached the target, then shows the counter.
    void checkCounter();

  private:
    Terms offer;
};

} // namespace rr
