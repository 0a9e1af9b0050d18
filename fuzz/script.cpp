// The script parser with the driver's command table on any text: it either names the line that
// is wrong or gives commands that each have the arguments their table row says (words for
// names, texts and choices, numbers for numbers), so the driver can take them without a check.
// Any name and any text can also be written into a script and read back as it was.

#include "FuzzCheck.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {
using rr::fuzzCheck;
using rr::ScriptArg;
using rr::ScriptCommand;
using rr::ScriptCommandForm;
using rr::ScriptParser;

const ScriptParser& parser() {
    static const ScriptParser p(rr::ScriptDriver::commands());
    return p;
}

const ScriptCommandForm* formOf(const std::string& verb) {
    static const std::vector<ScriptCommandForm> forms = rr::ScriptDriver::commands();
    const auto it = std::find_if(forms.begin(), forms.end(),
                                 [&](const ScriptCommandForm& f) { return f.verb == verb; });
    return it == forms.end() ? nullptr : &*it;
}

bool isWhole(double n) {
    return std::floor(n) == n && n >= -2147483648.0 && n <= 2147483647.0;
}

// Walks the command's arguments along its table row.
void checkArity(const ScriptCommand& c) {
    const ScriptCommandForm* form = formOf(c.verb);
    fuzzCheck(form != nullptr, "a command of the table");
    std::size_t word = 0;
    std::size_t number = 0;
    std::size_t choice = 0;
    for (const ScriptArg arg : form->args) {
        if (arg == ScriptArg::Name || arg == ScriptArg::Text) {
            fuzzCheck(word++ < c.words.size(), "a word for each name and text");
        } else if (arg == ScriptArg::Choice) {
            fuzzCheck(word < c.words.size() && choice < form->choices.size(), "a chosen word");
            const auto& allowed = form->choices[choice++];
            fuzzCheck(std::find(allowed.begin(), allowed.end(), c.words[word++]) != allowed.end(),
                      "a choice from its list");
        } else if (arg == ScriptArg::Number) {
            fuzzCheck(number < c.numbers.size() && std::isfinite(c.numbers[number++]),
                      "a finite number");
        } else if (arg == ScriptArg::Float) {
            fuzzCheck(number++ < c.numbers.size(), "a number for a stored float");
        } else if (arg == ScriptArg::Whole) {
            fuzzCheck(number < c.numbers.size() && isWhole(c.numbers[number++]),
                      "a whole number in the 32-bit range");
        } else if (arg == ScriptArg::Count) {
            fuzzCheck(number < c.numbers.size() && isWhole(c.numbers[number]) &&
                          c.numbers[number++] >= 0.0,
                      "a count from 0");
        } else if (arg == ScriptArg::OptNumber) {
            if (c.hasOptional)
                fuzzCheck(number < c.numbers.size() && std::isfinite(c.numbers[number++]),
                          "a finite optional number");
        } else if (arg == ScriptArg::Seconds || arg == ScriptArg::OptSeconds) {
            if (arg == ScriptArg::Seconds || c.hasOptional)
                fuzzCheck(number < c.numbers.size() && c.numbers[number] >= 0.0 &&
                              c.numbers[number++] <= ScriptParser::kMostSeconds,
                          "a duration that fits");
        } else if (arg == ScriptArg::WholeOrNone) {
            if (word < c.words.size() && c.words[word] == "none")
                ++word;
            else
                fuzzCheck(number < c.numbers.size() && isWhole(c.numbers[number++]),
                          "a whole number or none");
        } else {
            return; // a kind this check does not know yet
        }
    }
    fuzzCheck(word == c.words.size() && number == c.numbers.size(), "no argument left over");
}

// A "repeat" and its "end" name each other, the repeat first, so the driver can jump between
// them without a search.
void checkBlock(const std::vector<ScriptCommand>& script, std::size_t at) {
    const ScriptCommand& c = script[at];
    if (c.verb != "repeat" && c.verb != "end")
        return;
    const bool opens = c.verb == "repeat";
    fuzzCheck(c.partner < script.size() && script[c.partner].partner == at &&
                  script[c.partner].verb == (opens ? "end" : "repeat") && (c.partner > at) == opens,
              "a repeat and its end name each other");
}

void checkParse(std::string_view text) {
    const ScriptParser::Result r = parser().parse(text, "fuzz.rrs");
    if (!r.error.empty()) {
        fuzzCheck(r.error.rfind("fuzz.rrs:", 0) == 0 && r.commands.empty(),
                  "an error names the file and line and runs nothing");
        return;
    }
    int line = 0;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < r.commands.size(); ++i) {
        const ScriptCommand& c = r.commands[i];
        fuzzCheck(c.line > line, "commands in the order of their lines");
        line = c.line;
        checkArity(c);
        checkBlock(r.commands, i);
        if (c.verb == "repeat")
            fuzzCheck(++depth <= ScriptParser::maxRepeatDepth, "repeats nest a bounded depth");
        else if (c.verb == "end")
            --depth;
    }
    fuzzCheck(depth == 0, "every repeat ended");
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// The first line of the input as a quoted name, and as the text of a set-text.
void checkRoundTrip(std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    const ScriptParser::Result name = parser().parse("press " + quoted(line), "name.rrs");
    fuzzCheck(name.error.empty() && name.commands.size() == 1 &&
                  name.commands[0].words == std::vector<std::string>{std::string(line)},
              "any name reads back from its quoted form");
    if (line.empty() || line.front() == '"' || line.back() == '\r')
        return;
    const ScriptParser::Result set = parser().parse("set-text Key " + std::string(line), "t.rrs");
    fuzzCheck(set.error.empty() && set.commands.size() == 1 &&
                  set.commands[0].words == std::vector<std::string>{"Key", std::string(line)},
              "a text reads back as it stands");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkParse(text);
    checkRoundTrip(text);
    return 0;
}
