/*
 * Words a control's hint for the device in use and writes it to the label on the same object. The
 * header's start and frame hooks both run show(), so the text follows a change of device; pick()
 * makes the choice.
 */
#include "shell/DeviceWords.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Label.h"

namespace rr {

namespace {
std::string replaced(std::string_view line, std::string_view verb, std::string_view lowerVerb) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        // Near the end substr gives fewer than five characters, so a cut-off "{Ta" matches neither
        // marker and is copied as it stands.
        if (line.substr(i, 5) == "{Tap}") {
            out += verb;
            i += 5;
        } else if (line.substr(i, 5) == "{tap}") {
            out += lowerVerb;
            i += 5;
        } else {
            out += line[i++];
        }
    }
    return out;
}
} // namespace

DeviceWords::Lines DeviceWords::pointer(std::string_view line) {
    // "{Tap} Play" becomes "Tap Play" and "Click Play"; the empty key and pad lines make pick()
    // fall back to the pointer.
    return {replaced(line, "Tap", "tap"), replaced(line, "Click", "click"), {}, {}};
}

const std::string& DeviceWords::pick(const Lines& lines, InputDevice used, InputDevice pointing) {
    if (used == InputDevice::Keyboard && !lines.keys.empty())
        return lines.keys;
    if (used == InputDevice::Pad && !lines.pad.empty())
        return lines.pad;
    return pointing == InputDevice::Touch ? lines.touch : lines.mouse;
}

void DeviceWords::show() {
    Label* label = object().get<Label>();
    if (!label)
        return;
    const PlayerInput* input = runtime().service<PlayerInput>();
    const std::string& line = input ? pick(lines, input->lastUsed(), input->lastPointer())
                                    : pick(lines, InputDevice::Mouse, InputDevice::Mouse);
    if (label->text != line)
        label->text = line;
}

} // namespace rr
