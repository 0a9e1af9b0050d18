#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace rr {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // The overlap of two rectangles; zero width or height when they do not overlap.
    UiRect intersect(const UiRect& other) const;
};

struct UiPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct UiColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// Base of every on-screen control. Its rectangle is in the 1280x720 reference frame, relative
// to the nearest parent widget, top-left origin; the front end scales the frame to the window.
class Widget : public Component {
  public:
    static constexpr float referenceWidth = 1280.0f;
    static constexpr float referenceHeight = 720.0f;

    UiRect rect;
    // A coach mark: this widget dims and blocks the screen but for the control it points at,
    // which keeps taking the pointer (and the keys that drive it) through the hole.
    Ref<Widget> spotlight;
    // The rectangle in the reference frame, after the parents' offsets and the content
    // positions of the scroll views it sits in.
    UiRect screenRect() const;
};

} // namespace rr
