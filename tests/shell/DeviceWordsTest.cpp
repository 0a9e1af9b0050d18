/*
 * Checks how one instruction is worded for the device in use. pointer() turns a template with
 * {Tap} or {tap} into a touch and a mouse wording, and pick() then chooses a line from the device
 * last used and the pointer at hand.
 */
#include "shell/DeviceWords.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(DeviceWords, ALineNamesThePointerInUseAndTheKeysOrPadWhereTheyWorkTheControl) {
    const DeviceWords::Lines menu = DeviceWords::pointer("{Tap} Play, then {tap} Done.");
    EXPECT_EQ(menu.touch, "Tap Play, then tap Done.");
    EXPECT_EQ(menu.mouse, "Click Play, then click Done.");
    // The third and fourth wordings are for keyboard and pad. Where present they win over the
    // pointer's, so Pad with Mouse expects "Hold RT".
    const DeviceWords::Lines pedal{"Hold the pedal", "Hold the pedal", "Hold Up", "Hold RT"};
    using D = InputDevice;
    struct Case {
        const DeviceWords::Lines& lines;
        D used;
        D pointer;
        const char* shown;
    };
    const Case cases[] = {
        {menu, D::Touch, D::Touch, "Tap Play, then tap Done."},
        {menu, D::Mouse, D::Mouse, "Click Play, then click Done."},
        // The menus take no keys or pad: a keyboard player still points at them.
        {menu, D::Keyboard, D::Mouse, "Click Play, then click Done."},
        {menu, D::Pad, D::Touch, "Tap Play, then tap Done."},
        {pedal, D::Keyboard, D::Touch, "Hold Up"},
        {pedal, D::Pad, D::Mouse, "Hold RT"},
        {pedal, D::Touch, D::Touch, "Hold the pedal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceWords::pick(c.lines, c.used, c.pointer), c.shown);
}

} // namespace
} // namespace rr
