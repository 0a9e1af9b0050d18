/*
 * Builds the table the script parser works from: one row per command, giving its verb, the kinds
 * of its arguments in order, and a word list for each argument that is a fixed choice. The table
 * alone can't say that one argument's legal values depend on another, so the "pad" row also
 * carries checkPad, which looks at both words together.
 */
#include "app/ScriptVocabulary.h"

#include "platform/input/InputNames.h"

namespace rr {

namespace {

std::vector<std::string> padParts() {
    // A copy, so appending the axes leaves the button list InputNames hands out as it was.
    std::vector<std::string> parts = InputNames::padButtons();
    const std::vector<std::string>& axes = InputNames::padAxes();
    parts.insert(parts.end(), axes.begin(), axes.end());
    return parts;
}

bool isTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

// "pad BUTTON down|up" or "pad AXIS VALUE", sticks -1..1 and triggers 0..1.
std::string checkPad(const ScriptCommand& c) {
    // Needs both words present and the first to be one of padParts(). The result is the error
    // text, and an empty string means the command is accepted.
    const std::string& part = c.words[0];
    const std::string& what = c.words[1];
    if (InputNames::padButton(part))
        return what == "down" || what == "up"
                   ? ""
                   : "pad " + part + " takes down or up, not \"" + what + "\"";
    // A part that is not a button must be an axis name by now, since the result of padAxis is
    // dereferenced.
    const double low = isTrigger(*InputNames::padAxis(part)) ? 0.0 : -1.0;
    double value = 0.0;
    // Both ends are allowed. With -0.5, a stick passes (low is -1) and a trigger is refused (low
    // is 0).
    if (ScriptParser::parseNumber(what, value) && value >= low && value <= 1.0)
        return "";
    return "pad " + part + " takes a value from " + (low < 0.0 ? "-1" : "0") + " to 1, not \"" +
           what + "\"";
}

} // namespace

std::vector<ScriptCommandForm> ScriptVocabulary::forms() {
    using A = ScriptArg;
    const std::vector<std::string> networks{"admob", "chartboost", "videoads", "audience", "all"};
    // The third part holds one list per Choice, in argument order: "ads" has two Choices and two
    // lists, "input" a Choice and a Number and so one list.
    std::vector<ScriptCommandForm> forms{
        {"wait", {A::Seconds}, {}},
        {"frames", {A::Whole}, {}},
        {"set-timescale", {A::Number}, {}},
        {"wait-scene", {A::Name, A::OptSeconds}, {}},
        {"wait-active", {A::Name, A::OptSeconds}, {}},
        {"press", {A::Name}, {}},
        {"hold", {A::Name}, {}},
        {"release", {A::Name}, {}},
        {"type", {A::Name, A::Text}, {}},
        {"slide", {A::Name, A::Number}, {}},
        {"load-scene", {A::Name}, {}},
        {"set-int", {A::Name, A::Whole}, {}},
        {"set-float", {A::Name, A::Float}, {}},
        {"set-text", {A::Name, A::Text}, {}},
        {"expect-int", {A::Name, A::Whole}, {}},
        {"expect-float", {A::Name, A::Number}, {}},
        {"expect-text", {A::Name, A::Text}, {}},
        {"expect-missing", {A::Name}, {}},
        {"print", {A::Name}, {}},
        {"print-memory", {}, {}},
        {"print-time", {}, {}},
        {"expect-scene", {A::Name}, {}},
        {"expect-active", {A::Name}, {}},
        {"expect-inactive", {A::Name}, {}},
        {"expect-label", {A::Name, A::Text}, {}},
        {"expect-timescale", {A::Number}, {}},
        {"drive", {A::Choice}, {{"on", "off"}}},
        {"input", {A::Choice, A::Number}, {{"throttle", "brake", "steer"}}},
        {"ads",
         {A::Choice, A::Choice},
         {networks, {"ready", "empty", "fail", "timeout", "twice", "late"}}},
        {"expect-ad", {A::WholeOrNone}, {}},
        {"reward",
         {A::Choice, A::Choice},
         {{"chartboost", "videoads", "audience"}, {"finished", "skipped", "failed"}}},
        {"screenshot", {A::Text}, {}},
        {"expect-text-inside", {}, {}},
        {"drag", {A::Number}, {}},
        {"signin", {A::Choice}, {{"ok", "fail"}}},
        {"expect-achievement", {A::Whole}, {}},
        {"expect-leaderboard", {A::Whole}, {}},
        {"pick", {A::Name, A::Name}, {}},
        {"key", {A::Choice, A::Choice}, {InputNames::keys(), {"down", "up", "tap"}}},
        {"pad", {A::Choice, A::Name}, {padParts()}},
        {"focus", {A::Choice}, {{"lost", "gained"}}},
        {"repeat", {A::Count}, {}},
        {"end", {}, {}},
    };
    // The second word of "pad" is a plain Name in the table because it may be "down" or "0.5";
    // checkPad narrows it. Finding the row by its verb keeps this right when rows move.
    for (ScriptCommandForm& form : forms)
        if (form.verb == "pad")
            form.validate = checkPad;
    return forms;
}

} // namespace rr
