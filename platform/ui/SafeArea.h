#pragma once

#include "platform/ui/Widget.h"

namespace rr {

// Where a screen's panels may go. The Audience network's 50-point banner sits along the
// bottom edge (menus and race panels show it there), so panels keep that band clear; the
// simulated networks draw their banners at two reference units per point, as a phone 360
// points high held sideways fills the 720-unit frame.
class SafeArea {
  public:
    static constexpr float unitsPerPoint = 2.0f;
    static constexpr float bottomBannerPoints = 50.0f;
    static constexpr float bottomBand = bottomBannerPoints * unitsPerPoint;

    // The frame less the bottom band.
    static UiRect panels();
    // `rect` (in the reference frame) moved up until it clears the bottom band, and cut at the
    // top of the frame when it is too tall to fit above it.
    static UiRect keepClear(UiRect rect);
};

} // namespace rr
