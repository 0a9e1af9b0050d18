/*
 * Ties each upgrade attribute to its store keys through one constant table, and writes a value
 * under the type it carries.
 */
#include "upgrades/UpgradeAttribute.h"

#include "shell/ProgressStore.h"

#include <cstddef>

namespace rr {

namespace {

// Indexed by UpgradeAttribute.
constexpr std::array<UpgradeKeys, kUpgradeAttributes.size()> kKeys{{
    {keys::speed, keys::speedText, keys::speedCoins, keys::speedCount, keys::SpeedFillBar,
     keys::SpeedLevel},
    {keys::Nitro, keys::nitroText, keys::nitroCoins, keys::nitroCount, keys::NitroFillBar,
     keys::NitroLevel},
    {keys::accel, keys::accelText, keys::accelCoins, keys::accelCount, keys::AccelFillBar,
     keys::AccelLevel},
    {keys::steering, keys::steeringText, keys::steeringCoins, keys::steeringCount, keys::StrFillBar,
     keys::StrLevel},
}};

} // namespace

// A negative enum value turns into a huge index and so also gives null. The pointer leads into the
// static table, so callers neither free it nor lose it.
const UpgradeKeys* upgradeKeys(UpgradeAttribute attribute) {
    const auto index = static_cast<std::size_t>(attribute);
    return index < kKeys.size() ? &kKeys[index] : nullptr;
}

void storeUpgradeValue(ProgressStore& store, const StoreKey& key, const UpgradeValue& value) {
    // The held alternative picks the setter, so 32.0f stays a float although it is whole.
    if (const float* angle = std::get_if<float>(&value))
        store.setFloat(key, *angle);
    else
        store.setInt(key, std::get<std::int32_t>(value));
}

} // namespace rr
