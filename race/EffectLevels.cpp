#include "race/EffectLevels.h"

#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <array>

namespace rr {

namespace {
// Level 1 keeps what costs almost no pixels (the flame, the view's kick, a few thin lines, a
// small splash at the finish); the see-through smoke and marks come from level 2. Smoke is
// the dear one: its puffs are large, near the camera and blended over each other.
constexpr std::array<EffectLevels, 6> rows{{
    {false, false, 0, 0, 0, 0, 0},
    {true, true, 8, 0, 10, 0, 48},
    {true, true, 12, 12, 16, 96, 80},
    {true, true, 16, 24, 24, 160, 120},
    {true, true, 20, 48, 32, 240, 160},
    {true, true, 24, 72, 40, 320, 200},
}};
} // namespace

EffectLevels EffectLevels::at(int level) {
    return rows[static_cast<std::size_t>(
        std::clamp(level, GraphicsQuality::lowest, GraphicsQuality::highest))];
}

EffectLevels EffectLevels::of(const Runtime& runtime) {
    const GraphicsQuality* quality = runtime.service<GraphicsQuality>();
    return at(quality ? quality->level() : GraphicsQuality::defaultLevel);
}

} // namespace rr
