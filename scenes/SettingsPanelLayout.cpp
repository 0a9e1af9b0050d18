/*
 * Builds the garage's settings window and the controls window it opens, as objects under the
 * garage canvas. The build step places rows at fixed heights, and the row helpers create the
 * widgets, hand pointers to them to the script that drives them, and wire the callbacks. Volume
 * and quality go to the menu controller, while full screen and text size go to a DisplayOptions
 * script and key choices to a ControlsPage script, both added here. Callbacks hold a Ref to their
 * script and test it first, so a widget that outlives its script does nothing.
 */
#include "scenes/SettingsPanelLayout.h"

#include "garage/ControlsPage.h"
#include "garage/DisplayOptions.h"
#include "garage/MainMenuController.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "scenes/ScreenKit.h"

#include <array>
#include <string>

namespace rr {

using namespace garagekit;

namespace {

// The settings rows: a caption at the left, the control at the right.
constexpr float rowCaptionX = 50.0f;
constexpr float rowControlX = 290.0f;

// Returns the slider unwired; the caller attaches the callback and stores the pointer. The slider
// is 32 high in a 44 high row, so the offset of 6 centres it against the caption.
Slider& volumeRow(SceneObject& box, const std::string& name, const std::string& caption, float y) {
    leftLabel(box, name + "Caption", {rowCaptionX, y, 220, 44}, caption, 28.0f);
    Slider& slider = box.addChild(name).add<Slider>();
    slider.rect = {rowControlX, y + 6, 340, 32};
    return slider;
}

// The row spans the same width as the sliders: left arrow from 290 to 346, mark from 356 to 564,
// right arrow from 574 to 630. The three marks share one rectangle, so showing more than one would
// draw them over each other.
void qualityRow(Garage& g, SceneObject& box, float y) {
    leftLabel(box, "QualityCaption", {rowCaptionX, y, 220, 44}, "Graphics", 28.0f);
    Button& down = ScreenKit::bound(box, "QualityDown", {rowControlX, y, 56, 44}, "", g.menu,
                                    &MainMenuController::quality1);
    down.picture = std::string(IconNames::arrowLeft);
    g.menu.qualityLeft = &down.object();
    const std::array<const char*, 3> marks{"Low", "Medium", "High"};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        Label& mark = ScreenKit::label(box, std::string("Quality") + marks[i],
                                       {rowControlX + 66, y, 208, 44}, marks[i], 28.0f);
        mark.color = gold;
        mark.object().setActive(false);
        // The order of appending gives the index: 0 is Low, 1 is Medium, 2 is High. Reordering the
        // array above changes which mark an index shows.
        g.menu.lowHigh.push_back(&mark.object());
    }
    Button& up = ScreenKit::bound(box, "QualityUp", {rowControlX + 284, y, 56, 44}, "", g.menu,
                                  &MainMenuController::quality);
    up.picture = std::string(IconNames::arrowRight);
    g.menu.qualityRight = &up.object();
}

// A row of the controls page: the action, its two keys and its pad button.
void controlsRow(ControlsPage& page, SceneObject& box, ControlAction action, float y) {
    // The action's numeric value is its row in the page's button table, so every listed action
    // must have a value inside that table.
    const auto index = static_cast<std::size_t>(action);
    leftLabel(box, "ControlsCaption" + std::to_string(index), {40, y, 240, 50},
              std::string(ControlBindings::title(action)), 26.0f);
    // Slots 0 and 1 fill the 370 wide Keys column, from 290 to 660, and the last stands under the
    // Pad heading at 690.
    const std::array<UiRect, ControlsPage::slotsPerRow> places{
        UiRect{290, y, 180, 50}, UiRect{480, y, 180, 50}, UiRect{690, y, 170, 50}};
    for (std::size_t slot = 0; slot < places.size(); ++slot) {
        Button& button =
            ScreenKit::button(box, ControlsPage::slotName(action, slot), places[slot], "");
        button.color = slot == ControlBindings::padSlot ? grey : cardLight;
        // Action and slot are copied into the callback, since the loop's variables are gone by the
        // time of a click.
        button.onClick([target = Ref<ControlsPage>(&page), action, slot] {
            if (ControlsPage* live = target.get())
                live->choose(action, slot);
        });
        page.rows[index][slot] = &button;
    }
}

ControlsPage& controlsPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_controlsPanel", {190, contentTop + 5, 900, 590});
    SceneObject& box = boxOf(panel);
    ControlsPage& page = panel.add<ControlsPage>();
    page.panel = &panel;
    ScreenKit::label(box, "ControlsTitle", {0, 12, 900, 48}, "Controls", 36.0f).color = gold;
    leftLabel(box, "ControlsKeys", {290, 64, 370, 30}, "Keys", 22.0f);
    leftLabel(box, "ControlsPad", {690, 64, 170, 30}, "Pad", 22.0f);
    float y = 100.0f;
    // Rows are 50 high and 58 apart. Six fit: the sixth runs from 390 to 440, and a seventh would
    // start at 448, on top of the notice.
    for (ControlAction action : ControlBindings::actions()) {
        controlsRow(page, box, action, y);
        y += 58.0f;
    }
    Label& notice = leftLabel(box, "ControlsNotice", {40, 448, 820, 40}, "", 24.0f);
    notice.color = gold;
    page.notice = &notice;
    leftLabel(box, "ControlsHint", {40, 488, 820, 28},
              "The pad's triggers and left stick always drive.", 20.0f);
    ScreenKit::bound(box, "ControlsReset", {120, 522, 200, 56}, "Reset", page, &ControlsPage::Reset)
        .color = red;
    Button& cancel = ScreenKit::bound(box, "ControlsCancel", {350, 522, 200, 56}, "Cancel", page,
                                      &ControlsPage::Cancel);
    // Cancel starts hidden, and the page gets its object because the active flag belongs to the
    // object, not to the button.
    cancel.object().setActive(false);
    page.cancelButton = &cancel.object();
    ScreenKit::bound(box, "ControlsExit", {580, 522, 200, 56}, "Close", page, &ControlsPage::Close)
        .back = true;
    return page;
}

void displayRows(SceneObject& panel, SceneObject& box, float y) {
    DisplayOptions& options = panel.add<DisplayOptions>();
    leftLabel(box, "FullScreenCaption", {rowCaptionX, y, 220, 44}, "Full screen", 28.0f);
    options.fullScreenButton = &ScreenKit::bound(box, "FullScreen", {rowControlX, y, 160, 44},
                                                 "Off", options, &DisplayOptions::ToggleFullScreen);
    y += 60.0f;
    leftLabel(box, "TextSizeCaption", {rowCaptionX, y, 220, 44}, "Text size", 28.0f);
    // Buttons are 104 wide and 118 apart, so three end at 630, level with the sliders. A fourth
    // would reach 748, outside the 700 wide box.
    float x = rowControlX;
    for (std::size_t i = 0; i < DisplayChoices::textPercents.size(); ++i) {
        const int percent = DisplayChoices::textPercents[i];
        Button& button = ScreenKit::button(box, DisplayOptions::textButtonName(percent),
                                           {x, y, 104, 44}, std::to_string(percent) + "%");
        button.onClick([target = Ref<DisplayOptions>(&options), percent] {
            if (DisplayOptions* live = target.get())
                live->chooseTextSize(percent);
        });
        // Button i belongs to percentage i, so both arrays must keep the same order and length.
        options.textButtons[i] = &button;
        x += 118.0f;
    }
}

} // namespace

void SettingsPanelLayout::build(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_settingPanel", {290, contentTop + 5, 700, 590});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "SettingsTitle", {0, 15, 700, 50}, "Settings", 40.0f).color = gold;
    Slider& music = volumeRow(box, "MusicSlider", "Music", 85);
    Slider& sound = volumeRow(box, "SoundSlider", "Effects", 145);
    Ref<MainMenuController> menu(&g.menu);
    // The new value is dropped, as the controller's handler takes no argument; the controller is
    // given the slider itself below.
    music.onValueChanged([menu](float) {
        if (MainMenuController* live = menu.get())
            live->MusicSlider();
    });
    sound.onValueChanged([menu](float) {
        if (MainMenuController* live = menu.get())
            live->SoundSlider();
    });
    g.menu._musicSlider = &music;
    g.menu._SoundSlider = &sound;
    qualityRow(g, box, 205);
    displayRows(panel, box, 265);
    // The controls page has to exist before the button that opens it, because the button binds to
    // that script.
    ControlsPage& controls = controlsPanel(g);
    ScreenKit::bound(box, "Controls", {250, 405, 200, 56}, "Controls", controls,
                     &ControlsPage::Open)
        .color = grey;
    ScreenKit::bound(box, "SettingExit", {250, 510, 200, 60}, "Close", g.menu,
                     &MainMenuController::closeSettings)
        .back = true;
    g.menu._settingPanel = &panel;
}

} // namespace rr
