/*
 * Keeps a text field and a colour picker in step through two listeners. A picker change rewrites
 * the text and stores the code; a finished edit is parsed and handed to the picker. The listener
 * ids are kept so that both can be removed when the script is destroyed, and the picker's also
 * when the picker is swapped.
 */
#include "garage/HexColorField.h"

#include "garage/MainMenuController.h"
#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/TextField.h"
#include "shell/ProgressStore.h"

namespace rr {

void HexColorField::onCreate() {
    hexInputField = object().get<TextField>();
    // The listener captures a Ref instead of this, so a call arriving after the script is gone
    // finds null and does nothing.
    const Ref<HexColorField> self(this);
    if (TextField* field = hexInputField.get())
        fieldListener = field->onEndEdit([self](const std::string& text) {
            if (HexColorField* f = self.get())
                f->UpdateColor(text);
        });
    subscribePicker();
}

void HexColorField::subscribePicker() {
    rr::ColorPicker* picker = ColorPicker.get();
    if (!picker)
        return;
    const Ref<HexColorField> self(this);
    pickerListener = picker->onValueChanged([self](const UiColor& c) {
        if (HexColorField* f = self.get())
            f->UpdateHex(c);
    });
    // Remembers the picker really listened to, because the public ColorPicker field can be
    // reassigned before the listener is removed.
    subscribed = picker;
}

void HexColorField::unsubscribePicker() {
    if (rr::ColorPicker* picker = subscribed.get(); picker && pickerListener != 0)
        picker->removeValueChanged(pickerListener);
    pickerListener = 0;
    subscribed = nullptr;
}

void HexColorField::setColorPicker(rr::ColorPicker* picker) {
    unsubscribePicker();
    ColorPicker = picker;
    subscribePicker();
    // The text is set directly, not through UpdateHex, so switching pickers stores nothing under
    // the shown car's key.
    if (picker)
        if (TextField* field = hexInputField.get())
            field->text = ColorToHex(Color32::from(picker->color()));
}

void HexColorField::onDestroy() {
    unsubscribePicker();
    if (TextField* field = hexInputField.get(); field && fieldListener != 0)
        field->removeEndEdit(fieldListener);
    fieldListener = 0;
}

void HexColorField::UpdateHex(const UiColor& newColor) {
    const std::string code = ColorToHex(Color32::from(newColor));
    if (TextField* field = hexInputField.get())
        field->text = code;
    // The paint key needs the shown car's index, so without a garage the code is displayed but not
    // stored.
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    // Every change is kept at once: there is no confirm step in the paint shop.
    ProgressStore::of(runtime()).setText(hexColorGetter::paintKey(garage->count), code);
}

void HexColorField::UpdateColor(const std::string& newHex) {
    Color32 color;
    if (!HexToColor(newHex, color)) {
        Log::warn(wrongFormat);
        return;
    }
    if (rr::ColorPicker* picker = ColorPicker.get())
        picker->setColor(color.toUi());
}

} // namespace rr
