/*
 * Creates the basic widgets of a screen, each as a new named child of the given parent with its
 * component filled in.
 */
#include "scenes/ScreenKit.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace rr {

Image& ScreenKit::panel(SceneObject& parent, const std::string& name, UiRect rect, UiColor color) {
    // The child belongs to the parent; the caller gets the component and reaches its object
    // through object().
    Image& image = parent.addChild(name).add<Image>();
    image.rect = rect;
    image.color = color;
    return image;
}

Image& ScreenKit::backdrop(SceneObject& parent, const std::string& name, UiColor color) {
    // The rectangle starts at the parent's corner, so it covers the screen only under a parent
    // that starts there too.
    return panel(parent, name, {0, 0, Widget::referenceWidth, Widget::referenceHeight}, color);
}

Label& ScreenKit::label(SceneObject& parent, const std::string& name, UiRect rect,
                        const std::string& text, float size) {
    Label& label = parent.addChild(name).add<Label>();
    label.rect = rect;
    label.text = text;
    label.fontSize = size;
    return label;
}

Button& ScreenKit::button(SceneObject& parent, const std::string& name, UiRect rect,
                          const std::string& caption) {
    Button& button = parent.addChild(name).add<Button>();
    button.rect = rect;
    button.caption = caption;
    return button;
}

} // namespace rr
