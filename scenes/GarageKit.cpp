/*
 * Makes the small widgets the garage pages share, by calling ScreenKit and then setting alignment,
 * picture or visibility. modal() and boxOf() are a pair tied together by the name of the card.
 */
#include "scenes/GarageKit.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/ScreenKit.h"

namespace rr::garagekit {

Label& leftLabel(SceneObject& parent, const std::string& name, UiRect rect, const std::string& text,
                 float size) {
    Label& label = ScreenKit::label(parent, name, rect, text, size);
    label.align = Label::Align::Left;
    return label;
}

Image& icon(SceneObject& parent, const std::string& name, UiRect rect, std::string_view picture,
            UiColor color) {
    Image& image = ScreenKit::panel(parent, name, rect, color);
    image.picture = std::string(picture);
    return image;
}

SceneObject& modal(SceneObject& parent, const std::string& name, UiRect box) {
    SceneObject& shade = ScreenKit::backdrop(parent, name, dim).object();
    ScreenKit::panel(shade, name + "Box", box, card);
    shade.setActive(false);
    return shade;
}

// Works only for an object made by modal(): the card is found by name and the result is
// dereferenced unchecked.
SceneObject& boxOf(SceneObject& modalObject) {
    return *modalObject.findChild(modalObject.name() + "Box");
}

} // namespace rr::garagekit
