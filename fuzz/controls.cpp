// The key and pad bindings (controls.json) on any bytes: ControlBindings::parse either refuses
// the text or gives bindings the game could have written: each key and button on one action at
// most, no more than two keys an action, no full-screen key, and written back they read the same.

#include "FuzzCheck.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/InputNames.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using rr::ControlBindings;
using rr::fuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = ControlBindings::parse(text);
    if (!parsed)
        return 0;
    std::set<std::string> keys;
    std::set<int> buttons;
    for (rr::ControlAction action : ControlBindings::actions()) {
        const ControlBindings::Binding& b = parsed->of(action);
        fuzzCheck(b.keys.size() <= ControlBindings::keySlots, "at most two keys an action");
        for (const std::string& key : b.keys)
            fuzzCheck(rr::InputNames::isKey(key) && key != ControlBindings::reservedKey &&
                          keys.insert(key).second,
                      "each bound key a key of the game's, once, and not F11");
        if (b.pad)
            fuzzCheck(buttons.insert(static_cast<int>(*b.pad)).second, "each pad button once");
    }
    const auto again = ControlBindings::parse(parsed->serialise());
    fuzzCheck(again && *again == *parsed, "the bindings written back read the same");
    return 0;
}
