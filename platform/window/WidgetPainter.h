#pragma once

#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"
#include "platform/window/Letterbox.h"
#include "platform/window/TextFieldEditor.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

struct ImDrawList;

namespace rr {

class Button;
class ColorPicker;
class FontSet;
class Image;
class Label;
class Runtime;
class Slider;
class TextField;

// Draws the active widgets, in drawing order, into the current ImGui window: panels and bars,
// vector pictures, text, buttons with their hover, pressed and disabled looks, sliders, and
// the live inputs: text fields and colour pickers. Content of a scroll view is cut to the
// view. Only what the widgets say is drawn; ImGui's own chrome never shows.
//
// A coach mark (a widget with a spotlight) is drawn around the spotlit control, with an
// outline, so the control shows in full through the dim while the rest of the screen is dimmed.
//
// A colour picker is ImGui's own picker, which reads the mouse from ImGui: it reacts only when
// it is what the pointer would reach (nothing covers it, the game is not suspended), and the
// colour the player drags to reaches the widget through the runtime's input queue as one
// setColor per changed frame.
//
// Text is drawn at the size its widget asks for times the player's text scale, and smaller
// where that would not fit: every label and caption stays inside its widget. Each frame keeps
// where its texts went (placements()), so a test sees the measured text beside its widget.
class WidgetPainter {
  public:
    struct TextPlacement {
        std::string widget; // the widget's object name
        UiRect box;         // the widget, in window units
        UiRect text;        // the text as drawn, measured
    };

    explicit WidgetPainter(const FontSet& fonts) : fonts(fonts) {}

    // 1 draws the sizes the widgets ask for; the settings offer 1.25 and 1.5.
    void setTextScale(float scale) { textScale = scale > 0.0f ? scale : 1.0f; }
    const std::vector<TextPlacement>& placements() const { return texts; }

    void paint(Runtime& runtime, const Letterbox& box, const Button* hovered);
    // The pointer went down on `target` (null: on nothing that reacts).
    void pressedOn(Runtime& runtime, const Widget* target) { editor.pressedOn(runtime, target); }

  private:
    void paintWidget(Runtime& runtime, Widget& widget, const UiRect& r, float scale,
                     const Button* hovered);
    void paintImage(const Image& image, const UiRect& r);
    // The hole of a coach mark in window units; nothing when it has none showing.
    std::optional<UiRect> holeOf(const Widget& mark) const;
    void paintAround(const Image& mark, const UiRect& r, const UiRect& hole);
    void paintPicture(const std::string& name, const UiColor& color, const UiRect& r);
    void paintLabel(const Label& label, const UiRect& r, float scale);
    void paintButton(const Button& button, const UiRect& r, float scale, bool hovered);
    void paintSlider(const Slider& slider, const UiRect& r);
    void paintTextField(Runtime& runtime, TextField& field, const UiRect& r);
    void paintColorPicker(Runtime& runtime, ColorPicker& picker, const UiRect& r);

    const FontSet& fonts;
    TextFieldEditor editor;
    ImDrawList* list = nullptr;
    const Letterbox* letterbox = nullptr; // while painting
    // What the pointer would reach this frame; a picker reacts only when it is this one, or
    // while it is being dragged.
    const Widget* pointerTarget = nullptr;
    Ref<ColorPicker> draggedPicker;
    std::set<std::string> unknownPictures; // each reported once
    float textScale = 1.0f;
    std::vector<TextPlacement> texts; // this frame's
};

} // namespace rr
