#pragma once

#include <cstddef>
#include <functional>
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
    // For "repeat", the index of its "end"; for "end", the index of its "repeat" (in the
    // parsed command list). The parser pairs them, so the driver never searches.
    std::size_t partner = 0;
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
    Float,       // a number, or nan, inf or -inf: what a 32-bit float can hold, for stored values
    Count,       // a whole number from 0 in the 32-bit range
};

struct ScriptCommandForm {
    std::string verb;
    std::vector<ScriptArg> args;
    std::vector<std::vector<std::string>> choices; // one list per Choice argument
    // Checks the arguments together, once each is well formed (a pad button takes down or up,
    // an axis a value); returns what is wrong, or "".
    std::function<std::string(const ScriptCommand&)> validate = nullptr;
};

// Reads a whole script before it runs, so that a typo stops the run at once with
// "FILE:LINE: what is wrong" instead of half-way through.
//
// "repeat N" ... "end" is the one block: the commands between run N times. Blocks nest, at most
// maxRepeatDepth deep, and are paired here with a stack rather than by recursion, so no script
// can make the parser run deep.
class ScriptParser {
  public:
    static constexpr std::size_t maxRepeatDepth = 8;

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
    // As parseNumber, and also "nan", "inf" and "-inf".
    static bool parseFloat(std::string_view text, double& out);

  private:
    const ScriptCommandForm* find(std::string_view verb) const;
    std::string parseLine(std::string_view line, ScriptCommand& out) const;
    std::vector<ScriptCommandForm> forms;
};

} // namespace rr
