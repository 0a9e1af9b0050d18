#pragma once

#include "platform/ui/Widget.h"

#include <optional>

namespace rr {

// A scroll view: its rectangle is the window onto content that may be larger. The widgets under
// its object are the content; they are laid out relative to the content's top-left corner,
// drawn shifted by the content position and cut to the view's rectangle, and only their
// visible part takes the pointer. The player moves the content by dragging or with the wheel,
// along the axes switched on; it never moves past its edges.
//
// The content position is where the content's top-left corner sits relative to the view's, as
// a layout position: 0 shows the start, and it grows negative as the content moves left or up,
// down to (view size - content size). Keep the view on an object of its own (or give a panel
// on the same object the same rectangle), since the content is placed from that object.
class ScrollRect : public Widget {
  public:
    bool horizontal = true;
    bool vertical = true;
    // The size of the content in reference units. Not larger than the view on an axis: no
    // scrolling along it.
    float contentWidth = 0.0f;
    float contentHeight = 0.0f;

    // Clamped to the content's edges as they are now; a position set while the content was
    // smaller comes back as the content grows.
    UiPoint contentPosition() const;
    // Places the content (the scene restoring where the list was); values that are not numbers
    // are ignored, one axis at a time.
    void setContentPosition(UiPoint at);
    // The player's scroll (a drag, the wheel): moves along the switched-on axes only, and
    // stops at the edges.
    void scrollTo(UiPoint at);
    void scrollBy(float dx, float dy);

    // 0 at the start (left, top), 1 scrolled to the end (right, bottom); 0 while the content
    // fits in the view.
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float t);
    void setVerticalNormalizedPosition(float t);

    // How far the content can move left and up (zero or negative).
    float minX() const;
    float minY() const;

    // The part of the reference frame in which `widget` can be seen and touched: its scroll
    // views' rectangles, overlapped. None when no scroll view holds it.
    static std::optional<UiRect> clipFor(const Widget& widget);
    // Whether the point is inside every scroll view that holds `widget`.
    static bool shows(const Widget& widget, UiPoint at);
    // The scroll view that a drag on `widget` moves: the nearest enabled one on its object or
    // above it; null when there is none.
    static ScrollRect* enclosing(const Widget& widget);

  private:
    UiPoint requested;
};

} // namespace rr
