/*
 * Turns the text of a script into a flat list of commands, or into one error and an empty list.
 * parse cuts the text into lines and hands those that are not blank or comments to parseLine,
 * where the first word picks a form. The form's argument kinds then eat the line from the left,
 * each reader leaving the unread part in rest for the next. Names and numbers land in separate
 * lists, so a consumer indexes each list by its own order. pairBlock runs after a command is
 * appended, because it links repeats and ends by list index.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rr {

namespace {
// Strips spaces and tabs only. An empty result is also how callers ask whether anything but blanks
// is left.
std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// Splits off the next word (up to a space) or quoted string; returns an error text or "".
std::string takeName(std::string_view& rest, std::string& out) {
    rest = trimLeft(rest);
    if (rest.empty())
        return "missing a name";
    // Only a quote at the front starts a quoted name. From "My Car" 5 this takes My Car, without
    // the quotes, and leaves the blank and the 5.
    if (rest.front() == '"') {
        std::size_t used = 0;
        auto value = ScriptParser::unquote(rest, used);
        if (!value)
            return "unterminated quoted text";
        out = *value;
        rest.remove_prefix(used);
        return "";
    }
    const std::size_t end = rest.find_first_of(" \t");
    out = std::string(rest.substr(0, end));
    // With no blank left, end is npos, which substr accepts but remove_prefix does not, so the
    // size is used instead.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return "";
}

// The rest of the line after one space, as it stands, or one quoted string.
std::string takeText(std::string_view& rest, std::string& out) {
    if (rest.empty())
        return "missing a text";
    // Just one blank is the separator; further ones belong to the text, so two spaces before hi
    // give a text that starts with a space. A lone separator gives an empty text, while nothing at
    // all is an error.
    if (rest.front() == ' ' || rest.front() == '\t')
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '"') {
        std::size_t used = 0;
        auto value = ScriptParser::unquote(rest, used);
        // The quotes count as quoting only when nothing but blanks follows the closing one.
        // Otherwise the text is kept as written, quote marks included, as in "a" b.
        if (value && trimLeft(rest.substr(used)).empty()) {
            out = *value;
            rest = {};
            return "";
        }
    }
    out = std::string(rest);
    rest = {};
    return "";
}
} // namespace

std::optional<std::string> ScriptParser::unquote(std::string_view in, std::size_t& used) {
    if (in.empty() || in.front() != '"')
        return std::nullopt;
    std::string value;
    for (std::size_t i = 1; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '"') {
            // Counts raw characters, both quotes and the backslashes included, so the caller can
            // skip exactly this much. For "a\"b" used is 6 while the value has 3 characters. It is
            // set on success only.
            used = i + 1;
            return value;
        }
        // A backslash before any other character is kept as an ordinary one, so \n stays two
        // characters.
        if (c == '\\' && i + 1 < in.size() && (in[i + 1] == '"' || in[i + 1] == '\\')) {
            value.push_back(in[++i]);
            continue;
        }
        value.push_back(c);
    }
    return std::nullopt;
}

bool ScriptParser::parseNumber(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed, so 5x fails. from_chars also reads words such as inf and
    // nan, and the isfinite test turns those down; parseFloat handles its three spellings before
    // it calls here.
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ScriptParser::parseFloat(std::string_view text, double& out) {
    if (text == "nan" || text == "inf" || text == "-inf") {
        out = text == "nan"   ? std::numeric_limits<double>::quiet_NaN()
              : text == "inf" ? std::numeric_limits<double>::infinity()
                              : -std::numeric_limits<double>::infinity();
        return true;
    }
    return parseNumber(text, out);
}

// Reads into 64 bits first so that the 32-bit limits can be tested on the true value: 2147483648
// parses, then fails the range test. A leading plus is not accepted here, unlike in parseNumber.
// Each value that passes is exact as a double.
bool ScriptParser::parseWhole(std::string_view text, double& out) {
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end)
        return false;
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<double>(n);
    return true;
}

// The pointer leads into forms, so it is good only as long as the parser and that list stay
// unchanged. The first form with the verb wins.
const ScriptCommandForm* ScriptParser::find(std::string_view verb) const {
    for (const auto& form : forms)
        if (form.verb == verb)
            return &form;
    return nullptr;
}

// Expects a line already stripped of leading blanks, or the verb would come out empty. On an error
// out may be partly filled, and parse then drops it.
std::string ScriptParser::parseLine(std::string_view line, ScriptCommand& out) const {
    std::string_view rest = line;
    const std::size_t verbEnd = rest.find_first_of(" \t");
    out.verb = std::string(rest.substr(0, verbEnd));
    rest.remove_prefix(verbEnd == std::string_view::npos ? rest.size() : verbEnd);
    const ScriptCommandForm* form = find(out.verb);
    if (!form)
        return "unknown command \"" + out.verb + "\"";
    // Counts the Choice arguments met so far, not all arguments: the second Choice reads
    // choices[1] wherever it stands. The form must supply a list for each one, since at() throws
    // otherwise.
    std::size_t choice = 0;
    for (ScriptArg arg : form->args) {
        std::string word;
        // Handled before takeName, which would strip the leading blanks and stop at the first
        // space. Text takes all that is left, so it has to be the last argument of a form.
        if (arg == ScriptArg::Text) {
            if (std::string e = takeText(rest, word); !e.empty())
                return e;
            out.words.push_back(word);
            continue;
        }
        // Leaves the loop, not just this argument, so an optional number belongs at the end of a
        // form. hasOptional then stays false.
        if (arg == ScriptArg::OptNumber && trimLeft(rest).empty())
            break;
        if (std::string e = takeName(rest, word); !e.empty())
            return arg == ScriptArg::Name ? e : "missing a value";
        double number = 0.0;
        switch (arg) {
        case ScriptArg::Name:
            out.words.push_back(word);
            break;
        case ScriptArg::Number:
        case ScriptArg::OptNumber:
            if (!parseNumber(word, number))
                return "bad number \"" + word + "\"";
            out.numbers.push_back(number);
            out.hasOptional = arg == ScriptArg::OptNumber;
            break;
        case ScriptArg::Whole:
            if (!parseWhole(word, number))
                return "bad whole number \"" + word + "\"";
            out.numbers.push_back(number);
            break;
        case ScriptArg::Float:
            if (!parseFloat(word, number))
                return "bad number \"" + word + "\"";
            out.numbers.push_back(number);
            break;
        case ScriptArg::Count:
            if (!parseWhole(word, number) || number < 0)
                return "bad count \"" + word + "\"";
            out.numbers.push_back(number);
            break;
        case ScriptArg::WholeOrNone:
            // The two outcomes go to different lists, so a handler can tell none by finding
            // numbers empty.
            if (word == "none") {
                out.words.push_back(word);
            } else if (!parseWhole(word, number)) {
                return "expected a whole number or none, not \"" + word + "\"";
            } else {
                out.numbers.push_back(number);
            }
            break;
        case ScriptArg::Choice: {
            const auto& allowed = form->choices.at(choice++);
            bool ok = false;
            for (const auto& a : allowed)
                ok = ok || a == word;
            if (!ok) {
                std::string names;
                for (const auto& a : allowed)
                    names += (names.empty() ? "" : ", ") + a;
                return "\"" + word + "\" is not one of " + names;
            }
            out.words.push_back(word);
            break;
        }
        // Text has already gone round the loop above; the case keeps the switch complete over
        // ScriptArg.
        case ScriptArg::Text:
            break;
        }
    }
    if (!trimLeft(rest).empty())
        return "too many arguments for " + out.verb;
    // Runs last, so validate can rely on arguments that were read and checked one by one.
    return form->validate ? form->validate(out) : "";
}

namespace {
// Pairs "repeat" and "end" as they come; returns an error text or "".
std::string pairBlock(std::vector<ScriptCommand>& commands, std::vector<std::size_t>& open) {
    const std::size_t at = commands.size() - 1;
    ScriptCommand& command = commands.back();
    if (command.verb == "repeat") {
        // Tested before the push, so eight open repeats are allowed and a ninth is refused.
        if (open.size() >= ScriptParser::maxRepeatDepth)
            return "repeat blocks nest more than " + std::to_string(ScriptParser::maxRepeatDepth) +
                   " deep";
        open.push_back(at);
    } else if (command.verb == "end") {
        if (open.empty())
            return "end without a repeat";
        command.partner = open.back();
        commands[open.back()].partner = at;
        open.pop_back();
    }
    return "";
}
} // namespace

ScriptParser::Result ScriptParser::parse(std::string_view text, const std::string& fileName) const {
    Result result;
    std::vector<std::size_t> open; // the repeats not yet ended, innermost last
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (lineNumber == std::numeric_limits<int>::max()) {
            // Line numbers are ints; a script this long is no script anyone wrote.
            result.error = fileName + ": more than " + std::to_string(lineNumber) + " lines";
            result.commands.clear();
            return result;
        }
        // Counted before blank lines and comments are skipped, so that errors name the line as an
        // editor shows it.
        ++lineNumber;
        // Files with CRLF line ends would otherwise leave a carriage return in the last argument.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimLeft(line);
        // A # starts a comment only as the first character after the blanks; later in a line it is
        // part of an argument.
        if (line.empty() || line.front() == '#')
            continue;
        ScriptCommand command;
        command.line = lineNumber;
        std::string e = parseLine(line, command);
        if (e.empty()) {
            result.commands.push_back(std::move(command));
            e = pairBlock(result.commands, open);
        }
        if (!e.empty()) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": " + e;
            result.commands.clear();
            return result;
        }
    }
    if (!open.empty()) {
        result.error = fileName + ":" + std::to_string(result.commands[open.back()].line) +
                       ": repeat without an end";
        result.commands.clear();
    }
    return result;
}

} // namespace rr
