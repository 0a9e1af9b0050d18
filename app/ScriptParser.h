#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// One command of a test script, checked and split into its arguments.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> words; // names, texts and keywords, in order
    std::vector<double> numbers;    // numeric arguments, in order
    bool hasOptional = false;       // the optional trailing number was given
};

// The kinds of argument a command takes, in order.
enum class ScriptArg {
    Name,        // one word, or a double-quoted string
    Text,        // the rest of the line after one space, or a double-quoted string
    Number,      // a decimal number, read the same whatever the locale
    Whole,       // a whole number in the 32-bit range
    OptNumber,   // an optional trailing number
    Choice,      // one of the words listed in the command's choices
    WholeOrNone, // a whole number or the word "none"
};

struct ScriptCommandForm {
    std::string verb;
    std::vector<ScriptArg> args;
    std::vector<std::vector<std::string>> choices; // one list per Choice argument
};

// Reads a whole script before it runs, so that a typo stops the run at once with
// "FILE:LINE: what is wrong" instead of half-way through.
class ScriptParser {
  public:
    explicit ScriptParser(std::vector<ScriptCommandForm> forms) : forms(std::move(forms)) {}

    struct Result {
        std::vector<ScriptCommand> commands;
        std::string error; // "FILE:LINE: ..." when the script cannot run
    };
    Result parse(std::string_view text, const std::string& fileName) const;

    // The value of a double-quoted string at the start of `in` (escapes \" and \\), and the
    // number of characters it took; nullopt when it is not a well-formed quoted string.
    static std::optional<std::string> unquote(std::string_view in, std::size_t& used);
    static bool parseNumber(std::string_view text, double& out);
    static bool parseWhole(std::string_view text, double& out);

  private:
    const ScriptCommandForm* find(std::string_view verb) const;
    std::string parseLine(std::string_view line, ScriptCommand& out) const;
    std::vector<ScriptCommandForm> forms;
};

} // namespace rr
