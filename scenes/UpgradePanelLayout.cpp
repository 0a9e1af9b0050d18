/*
 * Builds the garage's upgrade screen, its paint shop and the two purchase notices. One table
 * describes the four attributes, and the helpers walk it for every offered car, appending bars,
 * labels and marks to lists in the menu controller, the upgrader and the level script. Those lists
 * have no keys, so cars must be built in index order and once each. The upgrade buttons are shared
 * by all cars, and the car is settled at the click. Linking the hex field to the shown car is a
 * separate step that needs both the built paint shop and the garage's upgrade button.
 */
#include "scenes/UpgradePanelLayout.h"

#include "content/CarModels.h"
#include "garage/HexColorField.h"
#include "garage/MainMenuController.h"
#include "garage/PanelTimeout.h"
#include "garage/Upgrader.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "scenes/ScreenKit.h"
#include "upgrades/UpgradeAttribute.h"
#include "upgrades/UpgradeLevelInc.h"

#include <array>
#include <string>
#include <vector>

namespace rr {

using namespace garagekit;

namespace {

constexpr UiRect upgradeBox{700, contentTop + 70, 570, 440};
constexpr float rowTop = 70.0f;
// Row a starts at 70 + 86 * a, so the four rows start at 70, 156, 242 and 328, and the last ends
// at 414, inside the 440 high box.
constexpr float rowHeight = 86.0f;

// One attribute's texts, lookup names and click handler. The button's name and the level name are
// separate fields because they differ for some attributes, such as "accelarator" and "accel".
struct AttributeRow {
    const char* caption;
    UpgradeAttribute attribute;
    const char* button;
    const char* levels; // the attribute's name for the level marks
    void (UpgradeLevelInc::*levelClick)(int);
};
// The position in this table is also the index into the label arrays in rowLabels. Reordering or
// adding a row means changing those arrays too, or texts land in another attribute's list.
constexpr std::array<AttributeRow, 4> kRows{{
    {"Top speed", UpgradeAttribute::Speed, "speed", "speed", &UpgradeLevelInc::SpeedClick},
    {"Nitro", UpgradeAttribute::Nitro, "nitro", "nitro", &UpgradeLevelInc::NitroClick},
    {"Acceleration", UpgradeAttribute::Acceleration, "accelarator", "accel",
     &UpgradeLevelInc::AccelClick},
    {"Steering", UpgradeAttribute::Steering, "steering", "str", &UpgradeLevelInc::StrClick},
}};

// Mark k of a row shows level k: k lit pips of four.
void levelMarks(Garage& g, SceneObject& panel, int car, std::size_t a, float y) {
    // The lookup may give null; the marks are then still drawn but not registered.
    UpgradeLevelInc::Row* row = g.levels.row(kRows[a].levels, car);
    // The loop includes the top level, as level 0 needs a mark of its own with no pip lit.
    for (int k = 0; k <= UpgradeLevelInc::maxLevel; ++k) {
        const std::string n =
            std::to_string(car) + "_" + std::to_string(a) + "_" + std::to_string(k);
        Image& mark = ScreenKit::panel(panel, "LevelMark" + n, {20, y + 68, 76, 12},
                                       {0.0f, 0.0f, 0.0f, 0.0f});
        // Pips are 16 wide and 20 apart, so four take 3 * 20 + 16 = 76, the mark's width. For k =
        // 2, pips 0 and 1 are gold and pips 2 and 3 keep the back colour.
        for (int pip = 0; pip < UpgradeLevelInc::maxLevel; ++pip)
            ScreenKit::panel(mark.object(), "LevelPip" + n + "_" + std::to_string(pip),
                             {static_cast<float>(pip) * 20.0f, 0, 16, 12},
                             pip < k ? gold : barBack);
        // All marks of a row lie on the same spot, so just the one for level 0 starts visible.
        mark.object().setActive(k == 0);
        if (row)
            row->push_back(&mark);
    }
}

// The labels of one car's row: range text and price, into the controller's per-car arrays.
void rowLabels(Garage& g, SceneObject& panel, int car, std::size_t a, float y) {
    // Car 1's steering row gets the suffix "1_3", which keeps object names distinct across cars
    // and attributes.
    const std::string n = std::to_string(car) + "_" + std::to_string(a);
    Label& range = leftLabel(panel, "UpgradeRange" + n, {200, y + 2, 170, 30}, "", 22.0f);
    icon(panel, "UpgradeCoin" + n, {200, y + 40, 26, 26}, IconNames::coin, gold);
    Label& price = leftLabel(panel, "UpgradePrice" + n, {232, y + 38, 140, 30}, "", 22.0f);
    price.color = gold;
    // Both arrays follow the order of kRows: speed, nitro, acceleration, steering.
    std::array<std::vector<Ref<Label>>*, 4> ranges{&g.menu.speedText, &g.menu.nitroText,
                                                   &g.menu.accelText, &g.menu.steeringText};
    std::array<std::vector<Ref<Label>>*, 4> prices{&g.menu.speedCoinsText, &g.menu.nitroCoinsText,
                                                   &g.menu.accelCoinsText,
                                                   &g.menu.steeringCoinsText};
    // Each car appends one label per attribute, so entry i of a list is car i's label as long as
    // cars are built in order.
    ranges[a]->push_back(&range);
    prices[a]->push_back(&price);
}

// Every car's panel covers the same area and starts hidden, so the shown car's panel must be the
// only active one.
SceneObject& carUpgradePanel(Garage& g, SceneObject& parent, int car) {
    SceneObject& panel = parent.addChild("upgradePanel" + std::to_string(car));
    for (std::size_t a = 0; a < kRows.size(); ++a) {
        const float y = rowTop + rowHeight * static_cast<float>(a);
        const std::string n = std::to_string(car) + "_" + std::to_string(a);
        ScreenKit::panel(panel, "UpgradeBarBack" + n, {20, y + 46, 160, 16}, barBack);
        // The green bar lies exactly over its back and starts with a fill of 0, so an untouched
        // row looks empty.
        Image& bar = ScreenKit::panel(panel, "UpgradeBar" + n, {20, y + 46, 160, 16}, green);
        bar.fillAmount = 0.0f;
        g.upgrader.fillBars(kRows[a].attribute).push_back(&bar);
        rowLabels(g, panel, car, a, y);
        levelMarks(g, panel, car, a, y);
    }
    panel.setActive(false);
    return panel;
}

// These go on the common panel rather than the cars' own panels, so they stay in place when the
// shown car changes. The level handler is given the menu's current count at the click.
void attributeButtons(Garage& g, SceneObject& panel) {
    for (std::size_t a = 0; a < kRows.size(); ++a) {
        const float y = rowTop + rowHeight * static_cast<float>(a);
        leftLabel(panel, std::string("UpgradeCaption") + kRows[a].button, {20, y + 6, 170, 34},
                  kRows[a].caption, 24.0f);
        Button& b = ScreenKit::button(panel, kRows[a].button, {390, y + 8, 160, 60}, "Upgrade");
        b.color = green;
        // The level marks test the same coins and price as the purchase, so they run first.
        b.onClick([levels = Ref<UpgradeLevelInc>(&g.levels),
                   menu = Ref<MainMenuController>(&g.menu), click = kRows[a].levelClick] {
            if (UpgradeLevelInc* live = levels.get(); live && menu)
                (live->*click)(menu->count);
        });
        // This relies on the button running its callbacks in the order they were added. With the
        // purchase first, the level marks would test the coins and price as the purchase left
        // them.
        b.onClick([upgrader = Ref<Upgrader>(&g.upgrader), attribute = kRows[a].attribute] {
            if (Upgrader* live = upgrader.get())
                live->buy(attribute);
        });
    }
}

void paintShop(Garage& g, SceneObject& parent) {
    Image& box = ScreenKit::panel(parent, "PaintBox", {20, contentTop + 70, 400, 300}, solid);
    leftLabel(box.object(), "PaintTitle", {16, 8, 200, 32}, "Paint", 26.0f).color = gold;
    // The pickers share one rectangle and start hidden. Picker i belongs to car i, which
    // hexFollowsTheShownCar relies on.
    for (int i = 0; i < offeredCars; ++i) {
        SceneObject& object = box.object().addChild("ColorPicker" + std::to_string(i));
        ColorPicker& picker = object.add<ColorPicker>();
        picker.rect = {16, 46, 368, 180};
        const glm::vec4 paint = CarModels::defaultPaint(i);
        // Setting the colour without notifying keeps the build from looking like a choice by the
        // player. Alpha is forced to 1 whatever the default paint holds.
        picker.setColorWithoutNotify({paint.r, paint.g, paint.b, 1.0f});
        object.setActive(false);
        g.menu.colorPickerList.push_back(&picker);
    }
    leftLabel(box.object(), "HexCaption", {16, 240, 80, 44}, "Hex #", 24.0f);
    SceneObject& field = box.object().addChild("HexField");
    TextField& hex = field.add<TextField>();
    hex.rect = {100, 240, 284, 44};
    hex.placeholder = "RRGGBB";
    hex.maxLength = 16;
    // The field has no picker yet; hexFollowsTheShownCar gives it one when the upgrade button is
    // clicked.
    g.hexField = &field.add<HexColorField>();
}

} // namespace

void UpgradePanelLayout::build(Garage& g) {
    SceneObject& root = g.canvas.addChild("upgradeParent");
    Image& box = ScreenKit::panel(root, "upgradeParentPanel", upgradeBox, solid);
    SceneObject& panel = box.object();
    ScreenKit::label(panel, "UpgradeTitle", {0, 10, upgradeBox.width, 44}, "Upgrades", 34.0f)
        .color = gold;
    attributeButtons(g, panel);
    for (int i = 0; i < offeredCars; ++i)
        g.menu.upgradePanel.push_back(&carUpgradePanel(g, panel, i));
    // The button is 56 wide and starts 64 from the right edge, which leaves a margin of 8 equal to
    // the one above it.
    Button& close = ScreenKit::bound(panel, "ExitUpgradePanel", {upgradeBox.width - 64, 8, 56, 48},
                                     "X", g.menu, &MainMenuController::exitUpgradePanel);
    close.color = red;
    close.back = true;
    g.menu.ExitUpgradePanel = &close;
    Button& done = ScreenKit::bound(root, "UpgradeExit", {1040, 630, 220, 76}, "Done", g.menu,
                                    &MainMenuController::leaveUpgradePanel);
    done.color = accent;
    g.menu.ExitUpgradeMain = &done;
    paintShop(g, root);
    // The panel, its close button and Done each have their own flag besides the root's. Activating
    // the root alone therefore brings up the paint box but none of these three.
    panel.setActive(false);
    close.object().setActive(false);
    done.object().setActive(false);
    root.setActive(false);
    g.menu.upgradeParent = &root;
    g.menu.upgradeParentPanel = &panel;
}

void UpgradePanelLayout::notices(Garage& g) {
    Image& toast = ScreenKit::panel(g.canvas, "upGradedPanel", {440, 636, 580, 64}, green);
    ScreenKit::label(toast.object(), "UpgradedText", {0, 9, 580, 46}, "Upgraded!", 34.0f);
    // The toast has no button of its own; the timeout script carries its display time of 1.2
    // seconds.
    toast.object().add<PanelTimeout>().seconds = 1.2f;
    toast.object().setActive(false);
    g.menu.upGradedPanel = &toast.object();
    SceneObject& low = modal(g.canvas, "lowBalancePanel", {390, 230, 500, 260});
    SceneObject& lowBox = boxOf(low);
    ScreenKit::label(lowBox, "LowBalanceText", {0, 40, 500, 50}, "Not enough coins", 38.0f).color =
        gold;
    ScreenKit::label(lowBox, "LowBalanceHint", {0, 100, 500, 40},
                     "Win races or watch videos for more.", 24.0f);
    Button& ok = ScreenKit::button(lowBox, "LowBalanceOk", {150, 170, 200, 64}, "OK");
    ok.back = true;
    // OK hides the panel and doesn't destroy it, so the controller's pointer stays good for the
    // next notice.
    ok.onClick([panel = Ref<SceneObject>(&low)] {
        if (SceneObject* p = panel.get())
            p->setActive(false);
    });
    g.menu.lowBalancePanel = &low;
}

void UpgradePanelLayout::hexFollowsTheShownCar(Garage& g) {
    // Call this after the paint shop is built and the upgrade button is stored in the menu; if
    // either is absent it returns without linking anything.
    Button* upgrade = g.menu.upgradeBtn ? g.menu.upgradeBtn->get<Button>() : nullptr;
    if (!upgrade || !g.hexField)
        return;
    upgrade->onClick(
        [menu = Ref<MainMenuController>(&g.menu), hex = Ref<HexColorField>(g.hexField)] {
            MainMenuController* live = menu.get();
            HexColorField* field = hex.get();
            // A negative count turns into a huge unsigned number and fails the size check below,
            // so -1 picks no car. The 0 used for a dead menu is never looked up, because the check
            // also needs the menu.
            const auto car = live ? static_cast<std::size_t>(live->count) : 0;
            if (field && live && car < live->colorPickerList.size())
                field->setColorPicker(live->colorPickerList[car].get());
        });
}

} // namespace rr
