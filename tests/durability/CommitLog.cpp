/*
 * Rebuilds what a store should hold from the lines it logs around its commits. Each line loses its
 * log prefix and is then parsed from the front by small readers that consume what they match. A
 * begin line becomes the commit in flight, and the committed line with the same sequence number
 * merges that commit into the running state. Lines must therefore be taken in log order. Logged
 * values can then be compared with values read back from the file.
 */
#include "tests/durability/CommitLog.h"

#include <charconv>
#include <cstdio>

namespace rr::durability {

namespace {

// The trailing space matters: "store commit " does not match the start of "store committed 1", so
// the two kinds of line cannot be confused.
constexpr std::string_view kBegin = "store commit ";
constexpr std::string_view kCommitted = "store committed ";

// Reads a decimal or hex number at the front of text and moves past it.
template <class T> bool number(std::string_view& text, T& out, int base = 10) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    // A number too large for the type of out fails here too, and text is then left where it was.
    if (ec != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Consumes expected only on a match. A failed try leaves text untouched, so callers can test one
// prefix after another.
bool literal(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A double-quoted text with \" \\ and \xHH escapes.
bool quoted(std::string_view& text, std::string& out) {
    if (!literal(text, "\""))
        return false;
    out.clear();
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (text.empty())
            return false;
        const char escaped = text.front();
        text.remove_prefix(1);
        // An escape outside these forms fails the whole text. \x0a gives 0 * 16 + 10, a newline;
        // uppercase hex digits are refused.
        if (escaped == '"' || escaped == '\\') {
            out += escaped;
        } else if (escaped == 'x' && text.size() >= 2 && hexDigit(text[0]) >= 0 &&
                   hexDigit(text[1]) >= 0) {
            out += static_cast<char>(hexDigit(text[0]) * 16 + hexDigit(text[1]));
            text.remove_prefix(2);
        } else {
            return false;
        }
    }
    return false;
}

bool value(std::string_view& text, LoggedValue& out) {
    if (literal(text, "i:")) {
        out.type = LoggedValue::Type::Int;
        return number(text, out.number);
    }
    if (literal(text, "f:")) {
        out.type = LoggedValue::Type::Float;
        // The bits are read as hex, so 3f000000 is 0.5f and no rounding through decimal can occur.
        return number(text, out.number, 16);
    }
    out.type = LoggedValue::Type::Text;
    if (literal(text, "t:"))
        return quoted(text, out.text);
    // What remains must be the long form, such as t#10000: followed by the hash in hex.
    out.hashed = true;
    return literal(text, "t#") && number(text, out.length) && literal(text, ":") &&
           number(text, out.hash, 16);
}

// "[debug] store ..." from the game's stderr, or "store ..." from a captured sink.
std::string_view message(std::string_view line) {
    if (line.starts_with("[debug] "))
        line.remove_prefix(8);
    return line;
}

} // namespace

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the cast, a byte such as 0xff would be sign-extended where char is signed and
        // would change the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

LoggedValue LoggedValue::ofText(std::string_view text) {
    LoggedValue out;
    out.type = Type::Text;
    out.text = std::string(text);
    return out;
}

bool LoggedValue::matches(const LoggedValue& fromFile) const {
    if (type != fromFile.type)
        return false;
    // Floats compare as bits, so a NaN equals the same NaN, and -0.0 differs from 0.0.
    if (type != Type::Text)
        return number == fromFile.number;
    // Only this side may be hashed; the value from the file must carry its whole text, which is
    // hashed here.
    if (hashed)
        return length == fromFile.text.size() && hash == fnv1a(fromFile.text);
    return text == fromFile.text;
}

std::string LoggedValue::describe() const {
    char bits[32];
    switch (type) {
    case Type::Int:
        return "int " + std::to_string(number);
    case Type::Float:
        std::snprintf(bits, sizeof bits, "float bits %08llx",
                      static_cast<unsigned long long>(number));
        return bits;
    case Type::Text:
        if (hashed)
            return "text of " + std::to_string(length) + " bytes, hash " + std::to_string(hash);
        return "text \"" + text + "\"";
    }
    return "?";
}

bool CommitLog::parseWrites(std::string_view body, std::size_t expected, StoreState& out) {
    for (std::size_t n = 0; n < expected; ++n) {
        std::string key;
        LoggedValue logged;
        if (!literal(body, " ") || !quoted(body, key) || !literal(body, "=") ||
            !value(body, logged))
            return false;
        out.insert_or_assign(std::move(key), std::move(logged));
    }
    // Leftover text means more writes than the line announced; too few already failed in the loop.
    // On failure out may hold the writes read so far.
    return body.empty();
}

bool CommitLog::take(std::string_view line) {
    std::string_view text = message(line);
    std::uint64_t sequence = 0;
    std::size_t writes = 0;
    if (literal(text, kCommitted)) {
        if (!number(text, sequence) || !flight || flight->sequence != sequence) {
            problem = "a committed line for no commit in flight: " + std::string(line);
            return false;
        }
        // Keys this commit did not write keep their values from earlier commits.
        for (auto& [key, logged] : flight->writes)
            state.insert_or_assign(key, logged);
        ++count;
        written += flight->writes.size();
        flight.reset();
        return true;
    }
    if (!literal(text, kBegin))
        return true; // not a commit line
    // Parsed into a local, so an unreadable line leaves the earlier commit in flight as it was.
    Commit commit;
    if (!number(text, commit.sequence) || !literal(text, " begin, ") || !number(text, writes) ||
        !literal(text, " writes:") || !parseWrites(text, writes, commit.writes)) {
        problem = "an unreadable commit line: " + std::string(line.substr(0, 300));
        return false;
    }
    // A commit that failed leaves its writes queued; the next begin line carries them again.
    flight = std::move(commit);
    return true;
}

} // namespace rr::durability
