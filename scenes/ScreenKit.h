#pragma once

#include "platform/ui/Widget.h"

#include <string>

namespace rr {

class Button;
class Image;
class Label;
class SceneObject;

// Small helpers the scene builders use to lay out their screens.
class ScreenKit {
  public:
    static Image& panel(SceneObject& parent, const std::string& name, UiRect rect, UiColor color);
    static Image& backdrop(SceneObject& parent, const std::string& name, UiColor color);
    static Label& label(SceneObject& parent, const std::string& name, UiRect rect,
                        const std::string& text, float size);
    static Button& button(SceneObject& parent, const std::string& name, UiRect rect,
                          const std::string& caption);
};

} // namespace rr
