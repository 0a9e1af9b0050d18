#pragma once

#include "platform/ui/Widget.h"

#include <functional>
#include <vector>

namespace rr {

// A horizontal slider between minValue and maxValue.
class Slider : public Widget {
  public:
    using Handler = std::function<void(float)>;

    float minValue = 0.0f;
    float maxValue = 1.0f;

    float value() const { return current; }
    // Clamps and, when the value changes, tells the handlers (as a player's drag does).
    void setValue(float v);
    // Sets without telling anyone (the scene putting the stored value in place).
    void setValueWithoutNotify(float v);
    void onValueChanged(Handler handler) { handlers.push_back(std::move(handler)); }

  private:
    float clampValue(float v) const;
    float current = 0.0f;
    std::vector<Handler> handlers;
};

} // namespace rr
