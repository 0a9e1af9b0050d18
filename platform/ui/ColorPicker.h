#pragma once

#include "platform/ui/HandlerList.h"
#include "platform/ui/Widget.h"

#include <cstddef>
#include <functional>

namespace rr {

// A colour picker: a saturation and value square beside a hue bar (and an alpha bar when
// showAlpha is set), filling its rectangle. The current colour's components are 0 to 1.
class ColorPicker : public Widget {
  public:
    using Handler = std::function<void(const UiColor&)>;

    bool showAlpha = false;

    const UiColor& color() const { return current; }
    // Clamps each component to 0..1 and, when the colour changes, tells the listeners (as a
    // player's drag does). A colour with a component that is not a number is ignored.
    void setColor(const UiColor& c);
    // Sets without telling anyone (the scene putting a stored colour in place).
    void setColorWithoutNotify(const UiColor& c);
    // Returns an id for removeValueChanged, for a listener that goes away before the picker.
    std::size_t onValueChanged(Handler handler) { return listeners.add(std::move(handler)); }
    void removeValueChanged(std::size_t id) { listeners.remove(id); }

  private:
    bool accept(const UiColor& c);
    UiColor current;
    HandlerList<UiColor> listeners;
};

} // namespace rr
