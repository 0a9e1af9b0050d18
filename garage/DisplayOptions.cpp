/*
 * Draws its buttons from the runtime's DisplayChoices, which it looks up anew at each use. A press
 * changes the choices and redraws at once; a change made elsewhere is found by comparing revision
 * numbers each frame.
 */
#include "garage/DisplayOptions.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"

namespace rr {

namespace {
constexpr UiColor chosen{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor other{0.35f, 0.38f, 0.45f, 1.0f};
} // namespace

std::string DisplayOptions::textButtonName(int percent) {
    return "TextSize" + std::to_string(percent);
}

DisplayChoices* DisplayOptions::choices() const {
    return runtime().service<DisplayChoices>();
}

void DisplayOptions::ToggleFullScreen() {
    if (DisplayChoices* c = choices())
        c->setFullscreen(!c->fullscreen());
    refresh();
}

void DisplayOptions::chooseTextSize(int percent) {
    if (DisplayChoices* c = choices())
        c->setTextPercent(percent);
    refresh();
}

void DisplayOptions::onEnable() {
    refresh();
}

void DisplayOptions::onFrame() {
    const DisplayChoices* c = choices();
    // An empty shown means nothing has been drawn yet. After that, this check redraws only when
    // the revision differs from the one drawn last.
    if (!shown || (c && c->revision() != *shown))
        refresh();
}

void DisplayOptions::refresh() {
    const DisplayChoices* c = choices();
    // Without the service the buttons show what a default-constructed DisplayChoices holds.
    const DisplayChoices fallback;
    const DisplayChoices& now = c ? *c : fallback;
    if (Button* full = fullScreenButton.get())
        full->caption = now.fullscreen() ? "On" : "Off";
    for (std::size_t i = 0; i < textButtons.size(); ++i)
        if (Button* b = textButtons[i].get())
            b->color = DisplayChoices::textPercents[i] == now.textPercent() ? chosen : other;
    shown = now.revision();
}

} // namespace rr
