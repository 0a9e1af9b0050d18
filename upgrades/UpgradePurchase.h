#pragma once

#include "upgrades/UpgradeAttribute.h"

#include <cstdint>
#include <string>

namespace rr {

class ProgressStore;

// What a press on one of a car's four upgrade buttons does to the progress store: four paid
// steps, each storing its row of the step table, then a completion press that marks the attribute
// "UPGRADED". The garage shows the outcome; the rule itself touches nothing but the store.
class UpgradePurchase {
  public:
    enum class Result {
        Nothing,    // no such car or attribute, or a step counter outside 0 to 4: nothing stored
        LowBalance, // the coins do not cover the stored price: nothing stored
        PaidStep,   // a step was bought and charged
        Completion, // the attribute is marked "UPGRADED" with price 0; nothing charged
    };
    struct Outcome {
        Result result = Result::Nothing;
        int step = -1;          // the paid step, 0 to 3; -1 unless a step was bought
        std::int32_t paid = 0;  // the coins charged
        std::int32_t price = 0; // the price stored now: the next step's, 0 once completed
        int count = 0;          // the step counter stored now
        UpgradeValue value{};   // the attribute's value stored by a paid step
        float fill = 0.0f;      // the bar's fill fraction stored by a paid step
        std::string rangeText;  // the range text stored now
    };

    // One press for attribute of car (0 to 9). The coins are "earn"; equal to the price is
    // enough, and the completion press needs coins that cover the last stored price though it
    // takes none. The balance never goes below 0.
    static Outcome press(ProgressStore& store, UpgradeAttribute attribute, int car);

  private:
    static Outcome paidStep(ProgressStore& store, UpgradeAttribute attribute, int car, int step);
    static Outcome completion(ProgressStore& store, const UpgradeKeys& family, int car);
};

} // namespace rr
