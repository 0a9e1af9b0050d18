#include "garage/ColorPickerTester.h"

#include "garage/MainMenuController.h"
#include "garage/hexColorGetter.h"
#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/ColorPicker.h"

namespace rr {

void ColorPickerTester::onCreate() {
    MainMenuController* garage = MainMenuController::instance(runtime());
    if (!garage)
        return;
    const int car = garage->count;
    if (car < 0 || static_cast<std::size_t>(car) >= garage->colorPickerList.size() ||
        !garage->colorPickerList[static_cast<std::size_t>(car)]) {
        Log::warn("paint: the garage has no colour picker for car ", car);
        return;
    }
    picker = garage->colorPickerList[static_cast<std::size_t>(car)];
    ColorSectionNumber(0);
    applyStoredPaintFirst();
    // The picker starts from the body's colour, which is the stored paint by now: setting it
    // tells the hex field, which stores what it is told.
    if (Material* first = Array2D::paintSlot(currentRenderes, currentMatNumber, 0)) {
        const glm::vec4& c = first->color;
        picker->setColor({c.r, c.g, c.b, c.a});
    }
    const Ref<ColorPickerTester> self(this);
    listener = picker->onValueChanged([self](const UiColor&) {
        if (ColorPickerTester* tester = self.get())
            tester->paint();
    });
}

void ColorPickerTester::applyStoredPaintFirst() {
    // The creation calls of the car's scripts come in no set order; the paint goes on the body
    // before the picker reads it, or the template's colour would overwrite the stored paint.
    for (const Ref<MeshRenderer>& renderer : currentRenderes)
        if (MeshRenderer* r = renderer.get())
            if (hexColorGetter* getter = r->object().get<hexColorGetter>())
                getter->applyStoredPaint();
}

void ColorPickerTester::ColorSectionNumber(int num) {
    if (num < 0 || static_cast<std::size_t>(num) >= colorSections.size()) {
        Log::warn("paint: the car has no section ", num);
        return;
    }
    const Array2D& section = colorSections[static_cast<std::size_t>(num)];
    currentRenderes = section.pickerRenderer;
    currentMatNumber = section._materialNumbers;
}

void ColorPickerTester::paint() {
    const ColorPicker* source = picker.get();
    if (!source)
        return;
    const UiColor& c = source->color();
    for (std::size_t k = 0; k < currentRenderes.size(); ++k)
        if (Material* slot = Array2D::paintSlot(currentRenderes, currentMatNumber, k))
            slot->color = {c.r, c.g, c.b, c.a};
}

void ColorPickerTester::onDestroy() {
    // The picker belongs to the garage and outlives this car.
    if (ColorPicker* p = picker.get(); p && listener != 0)
        p->removeValueChanged(listener);
    listener = 0;
}

} // namespace rr
