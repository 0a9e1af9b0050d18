#pragma once

#include "content/CarModels.h"
#include "garage/Array2D.h"
#include "garage/CarColorChanger.h"
#include "garage/ColorPickerTester.h"
#include "garage/HexColorField.h"
#include "garage/MainMenuController.h"
#include "garage/hexColorGetter.h"
#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/TextField.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr {

// A garage with ten colour pickers and the hex field of car 3's picker, over an in-memory
// store; showroom and race cars are built on demand the way the scenes wrap CarModels.
class PaintFixture : public ::testing::Test {
  protected:
    PaintFixture() {
        rt.provide<KeyValueStore>(kv.get());
        rt.catalogue().add("Main", [this](Scene& s) {
            MainMenuController& garage = s.create("MainMenu").add<MainMenuController>();
            for (int i = 0; i < 10; ++i) {
                ColorPicker& picker =
                    s.create("ColorPicker" + std::to_string(i)).add<ColorPicker>();
                garage.colorPickerList.push_back(&picker);
            }
            SceneObject& field = s.create("HexField");
            field.add<TextField>();
            field.add<HexColorField>().ColorPicker = garage.colorPickerList[3];
        });
        rt.catalogue().add("Race", [](Scene& s) { s.create("Track"); });
    }

    void startGarage() {
        ASSERT_TRUE(rt.startWith("Main"));
        rt.frame(1.0f / 60.0f);
    }

    MainMenuController& garage() { return *MainMenuController::instance(rt); }
    ColorPicker& picker(int car) {
        return *garage().colorPickerList[static_cast<std::size_t>(car)];
    }
    TextField& hexText() { return *rt.findByName("HexField")->get<TextField>(); }
    HexColorField& hexField() { return *rt.findByName("HexField")->get<HexColorField>(); }

    // The showroom car of `car`, as the garage creates it once `count` is set. The picker
    // binding is added before the body's paint script on purpose: the creation calls come in
    // the order the components were added, the worst order for the stored paint.
    SceneObject& showroomCar(int car) {
        garage().count = car;
        rt.beginBuild();
        SceneObject& root = rt.activeScene().create("ShowroomCar");
        CarModels::build(root, car, CarModels::Use::Showroom);
        SceneObject* body = CarModels::paintedBody(root);
        ColorPickerTester& tester = root.add<ColorPickerTester>();
        Array2D section;
        section.pickerRenderer = {body->get<MeshRenderer>()};
        section._materialNumbers = {0};
        tester.colorSections = {section};
        body->add<hexColorGetter>();
        rt.endBuild();
        return root;
    }

    SceneObject& raceCar(int car) {
        rt.beginBuild();
        SceneObject& root = rt.activeScene().create("PlayerCar");
        CarModels::build(root, car, CarModels::Use::Showroom);
        CarModels::paintedBody(root)->add<CarColorChanger>();
        rt.endBuild();
        return root;
    }

    static Material& paintOf(SceneObject& car) {
        return *CarModels::paintedBody(car)->get<MeshRenderer>()->material(0);
    }
    static Color32 colourOf(SceneObject& car) { return Color32::from(paintOf(car).color); }
    static std::string defaultCode(int car) {
        return hexColorGetter::ColorToHex(Color32::from(CarModels::defaultPaint(car)), false);
    }

    ProgressStore store() { return ProgressStore(*kv); }

    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    Runtime rt;
};

} // namespace rr
