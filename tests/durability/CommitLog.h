#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::durability {

// A stored value as the store's commit log line names it: an int, a float by its bits, or a
// text, given whole or (when long) as its length and FNV-1a hash.
struct LoggedValue {
    enum class Type { Int, Float, Text };
    Type type = Type::Int;
    std::int64_t number = 0; // the int, or the float's bits
    std::string text;        // a text given whole
    bool hashed = false;     // a long text: only its length and hash were logged
    std::size_t length = 0;
    std::uint64_t hash = 0;

    static LoggedValue ofText(std::string_view text); // as the file holds it, never hashed
    // Whether a value read back from the file is the one the log named.
    bool matches(const LoggedValue& fromFile) const;
    std::string describe() const;
};

using StoreState = std::map<std::string, LoggedValue>;

std::uint64_t fnv1a(std::string_view text);

// Follows the store's commit lines in the game's log: "store commit N begin, K writes: ..."
// before a transaction, "store committed N, K writes" once it is on disk. What it has read says
// what the file must hold after a kill: everything committed, plus at most the commit in flight.
class CommitLog {
  public:
    struct Commit {
        std::uint64_t sequence = 0;
        StoreState writes;
    };

    // Takes one log line; returns false for a commit line it cannot read (a test failure).
    bool take(std::string_view line);

    const StoreState& committed() const { return state; }
    // The commit whose begin line was read and whose committed line was not.
    const std::optional<Commit>& inFlight() const { return flight; }
    std::size_t commits() const { return count; }
    std::size_t writes() const { return written; }
    const std::string& error() const { return problem; }

    // Parses the body of a begin line (after "writes:"); exposed for the format test.
    static bool parseWrites(std::string_view body, std::size_t expected, StoreState& out);

  private:
    StoreState state;
    std::optional<Commit> flight;
    std::size_t count = 0;
    std::size_t written = 0;
    std::string problem;
};

} // namespace rr::durability
