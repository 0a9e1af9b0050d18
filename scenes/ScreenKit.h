#pragma once

#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

#include <string>

namespace rr {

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
    // A button whose click runs a method of a script, for as long as that script lives.
    template <class T>
    static Button& bound(SceneObject& parent, const std::string& name, UiRect rect,
                         const std::string& caption, T& script, void (T::*method)()) {
        Button& made = button(parent, name, rect, caption);
        made.onClick([target = Ref<T>(&script), method] {
            if (T* live = target.get())
                (live->*method)();
        });
        return made;
    }
};

} // namespace rr
