#include "platform/render/GraphicsQuality.h"

#include "platform/app/Log.h"

#include <algorithm>
#include <array>

namespace rr {

namespace {
// One row per level. The low levels give a slow phone its frame rate back: no shadow pass,
// fog closing in (everything past the fog's end is not drawn at all) and, at the lowest two,
// fewer pixels shaded. A smaller picture must be stretched to the window afterwards, which
// on a software renderer costs more than a three-quarter picture saves: only the half-size
// picture pays for its stretch.
constexpr std::array<GraphicsQuality::Profile, 6> profiles{{
    {false, 0.35f, 0.5f},
    {false, 0.5f, 0.5f},
    {false, 0.65f, 1.0f},
    {true, 0.75f, 1.0f},
    {true, 0.9f, 1.0f},
    {true, 1.0f, 1.0f},
}};
} // namespace

void GraphicsQuality::setLevel(int level) {
    const int clamped = std::clamp(level, lowest, highest);
    if (clamped != level)
        Log::warn("graphics quality ", level, " is not a level; using ", clamped);
    current = clamped;
}

GraphicsQuality::Profile GraphicsQuality::profileOf(int level) {
    return profiles[static_cast<std::size_t>(std::clamp(level, lowest, highest))];
}

} // namespace rr
