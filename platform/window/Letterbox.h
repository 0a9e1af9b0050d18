#pragma once

#include "platform/ui/Widget.h"

namespace rr {

// Fits the 1280x720 reference frame into a window with one uniform scale, centred, so the
// layout keeps its shape on any window; the spare band (top and bottom, or left and right)
// stays empty. Window coordinates are the window's own points, as SDL reports the mouse.
class Letterbox {
  public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    Letterbox() = default;
    Letterbox(float windowWidth, float windowHeight);

    // Window points per reference unit; 0 while the window has no area (minimised).
    float scale() const { return factor; }
    // The reference frame's place in the window.
    UiRect frame() const;
    UiRect toWindow(const UiRect& reference) const;
    Point toWindow(Point reference) const;
    // A window point in reference units; far outside the frame while the window has no area,
    // so it hits nothing.
    Point toReference(Point window) const;

  private:
    float factor = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

} // namespace rr
