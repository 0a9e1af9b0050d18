#pragma once

#include "platform/ui/Widget.h"
#include "platform/window/Letterbox.h"
#include "platform/window/TextFieldEditor.h"

struct ImDrawList;

namespace rr {

class Button;
class FontSet;
class Image;
class Label;
class Runtime;
class Slider;
class TextField;

// Draws the active widgets, in drawing order, into the current ImGui window: panels and bars,
// text, buttons with their hover, pressed and disabled looks, sliders, and text fields (which
// are live inputs). Only what the widgets say is drawn; ImGui's own chrome never shows.
class WidgetPainter {
  public:
    explicit WidgetPainter(const FontSet& fonts) : fonts(fonts) {}

    void paint(Runtime& runtime, const Letterbox& box, const Button* hovered);
    // The pointer went down on `target` (null: on nothing that reacts).
    void pressedOn(Runtime& runtime, const Widget* target) { editor.pressedOn(runtime, target); }

  private:
    void paintImage(const Image& image, const UiRect& r);
    void paintLabel(const Label& label, const UiRect& r, float scale);
    void paintButton(const Button& button, const UiRect& r, float scale, bool hovered);
    void paintSlider(const Slider& slider, const UiRect& r);
    void paintTextField(Runtime& runtime, TextField& field, const UiRect& r);

    const FontSet& fonts;
    TextFieldEditor editor;
    ImDrawList* list = nullptr;
};

} // namespace rr
