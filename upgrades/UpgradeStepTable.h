#pragma once

#include "upgrades/UpgradeAttribute.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rr {

// What one paid upgrade step stores for a car's attribute.
struct UpgradeStep {
    UpgradeValue value;          // the attribute's new value; it replaces the stored one
    float fill;                  // fill fraction of the attribute's bar, 0 to 1
    std::int32_t priceIncrement; // added to the stored price once this step is paid
    std::string_view rangeText;  // the attribute's range text after this step
};

// The paid upgrade steps of every car: for each attribute and car, the four steps bought while
// the attribute's step counter reads 0, 1, 2 and 3. The price of a step is not here: it is the
// price stored when the step is bought, the first-run price plus the increments of the steps
// before it.
class UpgradeStepTable {
  public:
    static constexpr int carCount = 10;
    static constexpr int stepCount = 4;

    // The step that is bought while the step counter of attribute for car reads step (0 to 3).
    // Empty for a car outside 0 to 9, a step outside 0 to 3 or a value outside the four
    // attributes: there is no such step.
    static std::optional<UpgradeStep> find(UpgradeAttribute attribute, int car, int step);
};

} // namespace rr
