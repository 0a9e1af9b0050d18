/*
 * Keeps the fixed name tables for keys, pad buttons and pad axes, and answers lookups with a
 * linear, case-sensitive search. A pad name's place in its table is its enum value, so the tables
 * must follow the enums' order. The lists handed out as strings are built once, on first use, and
 * shared by reference. An unknown name gives false or nullopt.
 */
#include "platform/input/InputNames.h"

#include <algorithm>
#include <array>

namespace rr {

namespace {
// In the order of the enums, which number them as SDL does.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> buttonNames{
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright"};
// The array's size comes from Count: one name too many fails to compile, but one too few compiles
// and leaves an empty last entry.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> axisNames{
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

std::vector<std::string> makeKeys() {
    std::vector<std::string> names{
        "Up",         "Down",     "Left",      "Right",      "Space",       "Escape",
        "Return",     "Tab",      "Backspace", "Delete",     "Insert",      "Home",
        "End",        "PageUp",   "PageDown",  "Left Shift", "Right Shift", "Left Ctrl",
        "Right Ctrl", "Left Alt", "Right Alt"};
    // Counts through the character codes, adding "A" to "Z" in capitals only, so "w" is not a key.
    for (char c = 'A'; c <= 'Z'; ++c)
        names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c)
        names.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f)
        names.push_back("F" + std::to_string(f));
    return names;
}

template <class Enum, std::size_t N>
std::optional<Enum> lookUp(const std::array<std::string_view, N>& names, std::string_view name) {
    // The index found becomes the enum value: "dpup" stands at index 11, which is
    // GamepadButton::DpadUp.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<Enum>(i);
    return std::nullopt;
}

template <std::size_t N>
std::vector<std::string> asStrings(const std::array<std::string_view, N>& names) {
    return std::vector<std::string>(names.begin(), names.end());
}
} // namespace

const std::vector<std::string>& InputNames::keys() {
    static const std::vector<std::string> names = makeKeys();
    return names;
}

bool InputNames::isKey(std::string_view name) {
    const auto& all = keys();
    return std::find(all.begin(), all.end(), name) != all.end();
}

std::optional<GamepadButton> InputNames::padButton(std::string_view name) {
    return lookUp<GamepadButton>(buttonNames, name);
}

std::optional<GamepadAxis> InputNames::padAxis(std::string_view name) {
    return lookUp<GamepadAxis>(axisNames, name);
}

const std::vector<std::string>& InputNames::padButtons() {
    static const std::vector<std::string> names = asStrings(buttonNames);
    return names;
}

const std::vector<std::string>& InputNames::padAxes() {
    static const std::vector<std::string> names = asStrings(axisNames);
    return names;
}

// The separator goes in front of a name once something is written, so {"a", "b"} gives "a, b" and
// an empty list gives an empty string.
std::string InputNames::listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace rr
