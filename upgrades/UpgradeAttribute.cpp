/*
 * Holds the table of store key names for each attribute and writes a value under the number type
 * it carries.
 */
#include "upgrades/UpgradeAttribute.h"

#include "shell/ProgressStore.h"

#include <cstddef>

namespace rr {

namespace {

// Indexed by UpgradeAttribute.
constexpr std::array<UpgradeKeys, kUpgradeAttributes.size()> kKeys{{
    {"speed", "speedText", "speedCoins", "speedCount", "SpeedFillBar", "SpeedLevel"},
    {"Nitro", "nitroText", "nitroCoins", "nitroCount", "NitroFillBar", "NitroLevel"},
    {"accel", "accelText", "accelCoins", "accelCount", "AccelFillBar", "AccelLevel"},
    {"steering", "steeringText", "steeringCoins", "steeringCount", "StrFillBar", "StrLevel"},
}};

} // namespace

// The pointer leads into a constant table, so it stays good and nobody frees it.
const UpgradeKeys* upgradeKeys(UpgradeAttribute attribute) {
    // A negative value turns into a huge index here, so the one comparison below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(attribute);
    return index < kKeys.size() ? &kKeys[index] : nullptr;
}

void storeUpgradeValue(ProgressStore& store, std::string_view key, const UpgradeValue& value) {
    if (const float* angle = std::get_if<float>(&value))
        store.setFloat(key, *angle);
    else
        store.setInt(key, std::get<std::int32_t>(value));
}

} // namespace rr
