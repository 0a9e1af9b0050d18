#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

// A line (or lines) of text.
class Label : public Widget {
  public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 28.0f;
    UiColor color;
    Align align = Align::Center;
};

} // namespace rr
