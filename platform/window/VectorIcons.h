#pragma once

#include "platform/ui/Widget.h"

#include <string_view>

struct ImDrawList;

namespace rr {

// Draws the pictures named in IconNames with ImGui draw-list shapes, in one colour (details in
// darker or lighter shades of it), fitted into a rectangle with their shape kept and centred.
class VectorIcons {
  public:
    // False, drawing nothing, for a name that is not one of IconNames.
    static bool draw(ImDrawList& list, std::string_view name, const UiRect& box,
                     const UiColor& color);
};

} // namespace rr
