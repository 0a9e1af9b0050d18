#pragma once

namespace rr {

// What the next rewarded video pays for, as a caller selects it in RewardManager before asking
// for the rewarded sequence. The numbers are the reward codes the game has always used; toCode is
// the one place that turns a reward into its number.
enum class RewardId {
    None = 0,               // nothing selected yet
    FreeCash1 = 1,          // the garage's first free cash offer
    FreeCash2 = 2,          // the second
    FreeCash3 = 3,          // the third
    FreeCash4 = 4,          // the fourth
    DoubledLevelReward = 5, // the race's "Claim*2" (and its "Revive")
};

constexpr int toCode(RewardId id) {
    return static_cast<int>(id);
}

} // namespace rr
