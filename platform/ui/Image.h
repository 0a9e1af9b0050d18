#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

// A coloured panel or a picture; with a fill amount below 1 it draws as a bar filled from the
// left.
class Image : public Widget {
  public:
    UiColor color;
    std::string picture; // a vector icon name, or empty for a plain panel
    float fillAmount = 1.0f;
};

} // namespace rr
