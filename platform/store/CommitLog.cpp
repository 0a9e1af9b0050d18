/*
 * Turns a store's commits into log lines and tracks streaks of failure. begin numbers a commit
 * and, with debug logging on, spells out its writes; landed or failed then reports the outcome.
 * landed reuses the number begin set, so begin has to come first.
 */
#include "platform/store/CommitLog.h"

#include "platform/app/Log.h"

#include <bit>
#include <cstdio>

namespace rr {

namespace {

// Longer texts go into the commit line as their length and hash, so a tampered 10,000
// character paint text does not make a 10,000 character line.
constexpr std::size_t kLoggedTextBytes = 96;

// FNV-1a, 64 bits: short, and anyone reading the log can compute it.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // Without the unsigned cast, a byte from 0x80 up could be sign-extended and change the
        // hash's upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Escaping keeps the entry on one line with a clear end: a newline becomes \x0a, and a quote
// inside the text cannot pass for the closing one.
void appendQuoted(std::string& line, std::string_view text) {
    line += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    line += '"';
}

void appendValue(std::string& line, const StoreEntry& entry) {
    char number[24];
    switch (entry.type) {
    case KeyValueStore::Type::Int:
        line += "i:" + std::to_string(entry.intValue);
        return;
    case KeyValueStore::Type::Float:
        std::snprintf(number, sizeof number, "f:%08x",
                      std::bit_cast<std::uint32_t>(entry.floatValue));
        line += number;
        return;
    case KeyValueStore::Type::Text:
        // A text of 96 bytes is still quoted, one of 97 is hashed. The size is counted before
        // escaping, so the quoted form can be longer.
        if (entry.text.size() <= kLoggedTextBytes) {
            line += "t:";
            appendQuoted(line, entry.text);
        } else {
            std::snprintf(number, sizeof number, "%016llx",
                          static_cast<unsigned long long>(fnv1a(entry.text)));
            line += "t#" + std::to_string(entry.text.size()) + ":" + number;
        }
        return;
    }
}

} // namespace

// Writes appear in the order of keys. Each key must be present in values, as the lookup result is
// used untested.
std::string CommitLog::describe(std::uint64_t sequence, const std::vector<std::string>& keys,
                                const StoreEntries& values) {
    std::string line = "store commit " + std::to_string(sequence) + " begin, " +
                       std::to_string(keys.size()) + " writes:";
    for (const std::string& key : keys) {
        line += ' ';
        appendQuoted(line, key);
        line += '=';
        appendValue(line, values.find(key)->second);
    }
    return line;
}

void CommitLog::begin(const std::vector<std::string>& keys, const StoreEntries& values) {
    // Counts even when debug logging is off, so the numbers do not depend on the log level.
    ++sequence;
    if (Log::enabled(LogLevel::Debug))
        Log::debug(describe(sequence, keys, values));
}

void CommitLog::failed(std::size_t writes, const std::filesystem::path& file,
                       std::string_view why) {
    ++failedCommits;
    // Tests the flag before it is set below, so three failures in a row give one warning while
    // failedCommits reaches 3.
    if (!failing)
        Log::warn("store: could not write ", writes, " changes to ", file.string(), ": ", why,
                  "; they stay in memory and are retried every frame");
    failing = true;
}

void CommitLog::landed(std::size_t writes, const std::filesystem::path& file) {
    Log::debug("store committed ", sequence, ", ", writes, " writes");
    // Reports the end of a streak with its count, so this has to run before both fields are reset.
    if (failing)
        Log::info("store: writes reach ", file.string(), " again after ", failedCommits,
                  " failed commits");
    failing = false;
    failedCommits = 0;
}

} // namespace rr
