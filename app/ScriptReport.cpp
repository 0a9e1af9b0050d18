/*
 * Counts passes and failures and writes each failure as one flushed line, so what was reported is
 * already out if the run stops early.
 */
#include "app/ScriptReport.h"

#include "app/ScriptParser.h"

#include <locale>
#include <ostream>
#include <sstream>

namespace rr {

bool ScriptReport::check(const ScriptCommand& c, bool ok, const std::string& expected,
                         const std::string& found) {
    if (ok) {
        ++passed;
        return true;
    }
    ++failed;
    out << file << ":" << c.line << ": expected " << expected << ", found " << found << std::endl;
    return true;
}

// Reads words[0], so it may only be called for a command that has at least one word.
bool ScriptReport::refuse(const ScriptCommand& c, const std::string& why) {
    ++failed;
    out << file << ":" << c.line << ": " << c.verb << " " << quoted(c.words[0]) << ": " << why
        << std::endl;
    return true;
}

void ScriptReport::summary() const {
    out << passed << " passed, " << failed << " failed" << std::endl;
}

std::string ScriptReport::quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The stream's default precision keeps six significant digits: 0.1234567 becomes 0.123457.
std::string ScriptReport::number(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

} // namespace rr
