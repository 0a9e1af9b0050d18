#pragma once

#include <iosfwd>
#include <string>

namespace rr {

struct ScriptCommand;

// The tally of a script run and the lines it prints: each check passes or fails, and a failure
// says "FILE:LINE: expected ..., found ...".
class ScriptReport {
  public:
    explicit ScriptReport(std::ostream& out) : out(out) {}

    std::ostream& out;
    std::string file;
    int passed = 0;
    int failed = 0;

    // Counts the check; a failed one is reported. Always true: a failed check goes on.
    bool check(const ScriptCommand& c, bool ok, const std::string& expected,
               const std::string& found);
    // A failed player action: "FILE:LINE: press \"Name\": why". True, as check.
    bool refuse(const ScriptCommand& c, const std::string& why);
    // "N passed, N failed", the run's last line.
    void summary() const;

    // "x" in quotes, as reports and scripts write names.
    static std::string quoted(const std::string& s);
    // A number as scripts write it, in the classic locale: 0.5, 30, 1e+38.
    static std::string number(double v);
};

} // namespace rr
