#include "garage/ControlsPage.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <string_view>

namespace rr {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> padTitles{
    "A",        "B",        "X",          "Y",          "Back",
    "Guide",    "Start",    "L stick",    "R stick",    "L bumper",
    "R bumper", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
constexpr std::string_view unbound = "\xE2\x80\x94"; // an em dash
constexpr std::string_view waiting = "\xE2\x80\xA6"; // an ellipsis

// "steerLeft" -> "SteerLeft": the object names use the file's field names.
std::string upperFirst(std::string_view field) {
    std::string name(field);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string lowerTitle(ControlAction action) {
    std::string title(ControlBindings::title(action));
    if (!title.empty() && title[0] >= 'A' && title[0] <= 'Z')
        title[0] = static_cast<char>(title[0] - 'A' + 'a');
    return title;
}
} // namespace

std::string ControlsPage::slotName(ControlAction action, std::size_t slot) {
    const std::string row = "Bind" + upperFirst(ControlBindings::fieldName(action));
    if (slot == ControlBindings::padSlot)
        return row + "Pad";
    return row + "Key" + std::to_string(slot + 1);
}

std::string ControlsPage::padTitle(GamepadButton button) {
    const auto index = static_cast<std::size_t>(button);
    return index < padTitles.size() ? std::string(padTitles[index]) : std::string(unbound);
}

ControlBindings* ControlsPage::bindings() const {
    return runtime().service<ControlBindings>();
}

void ControlsPage::Open() {
    wasReset = false;
    if (SceneObject* p = panel.get())
        p->setActive(true);
    refresh();
}

void ControlsPage::Close() {
    Cancel();
    if (SceneObject* p = panel.get())
        p->setActive(false);
}

void ControlsPage::Reset() {
    if (ControlBindings* b = bindings())
        b->reset();
    wasReset = true;
    refresh();
}

void ControlsPage::Cancel() {
    if (ControlBindings* b = bindings(); b && b->isListening())
        b->stopListening();
    refresh();
}

void ControlsPage::choose(ControlAction action, std::size_t slot) {
    ControlBindings* b = bindings();
    if (!b)
        return;
    wasReset = false;
    b->listen(action, slot);
    refresh();
}

void ControlsPage::onEnable() {
    shownOnce = false;
}

// Leaving the garage while it listens must not leave the next key swallowed elsewhere.
void ControlsPage::onDisable() {
    if (ControlBindings* b = bindings(); b && b->isListening())
        b->stopListening();
}

void ControlsPage::onFrame() {
    const ControlBindings* b = bindings();
    const std::uint64_t revision = b ? b->revision() : 0;
    if (shownOnce && revision == shownRevision)
        return;
    refresh();
}

void ControlsPage::refresh() {
    const ControlBindings* live = bindings();
    const ControlBindings& bound = live ? *live : ControlBindings::defaults();
    for (ControlAction action : ControlBindings::actions())
        for (std::size_t slot = 0; slot < slotsPerRow; ++slot)
            if (Button* button = rows[static_cast<std::size_t>(action)][slot].get())
                button->caption = caption(bound, action, slot);
    if (Label* text = notice.get())
        text->text = noticeText(bound);
    if (SceneObject* cancel = cancelButton.get())
        cancel->setActive(bound.isListening());
    shownRevision = bound.revision();
    shownOnce = true;
}

std::string ControlsPage::caption(const ControlBindings& bound, ControlAction action,
                                  std::size_t slot) const {
    if (bound.listeningFor() == action && bound.listeningSlot() == slot)
        return std::string(waiting);
    const ControlBindings::Binding& binding = bound.of(action);
    if (slot == ControlBindings::padSlot)
        return binding.pad ? padTitle(*binding.pad) : std::string(unbound);
    return slot < binding.keys.size() ? binding.keys[slot] : std::string(unbound);
}

std::string ControlsPage::noticeText(const ControlBindings& bound) const {
    const std::optional<ControlBindings::Outcome>& last = bound.lastOutcome();
    if (const std::optional<ControlAction> action = bound.listeningFor()) {
        const bool pad = bound.listeningSlot() == ControlBindings::padSlot;
        const std::string ask =
            std::string(pad ? "pad button" : "key") + " for " + lowerTitle(*action) + ".";
        if (!pad && last && last->refused)
            return std::string(ControlBindings::reservedKey) +
                   " stays full screen: press another " + ask;
        return "Press a " + ask;
    }
    if (wasReset)
        return "The default controls are back.";
    if (!last || last->refused)
        return "Choose a key or pad button, then press the new one.";
    const std::string shown = last->button ? padTitle(*last->button) : last->input;
    if (last->movedFrom)
        return shown + " moved from " + lowerTitle(*last->movedFrom) + " to " +
               lowerTitle(last->action) + ".";
    return std::string(ControlBindings::title(last->action)) + ": " + shown + ".";
}

} // namespace rr
