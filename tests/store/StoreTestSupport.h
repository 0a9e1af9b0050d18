/*
 * Gives store tests a private folder, byte-exact comparison of files and folders, log capture and
 * a direct SQLite connection to the store's file. Two results of TempDir::snapshot(), taken before
 * and after a step, go to sameFiles, which names what changed. openOk and RawDb can open the same
 * file, so a test can check through SQL what the store wrote. Declare the TempDir before the
 * stores and connections that use it: locals are destroyed in reverse order, so the files are
 * closed before the folder is removed.
 */
#pragma once

#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rr::storetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
  public:
    // The counter separates folders within one process, the process id separates test programs
    // running at once, and the random number covers a reused id whose old folder was left behind.
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device random;
        dir = fs::temp_directory_path() /
              ("rr-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
               std::to_string(random()));
        fs::create_directories(dir);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path operator/(std::string_view name) const { return dir / name; }
    const fs::path& path() const { return dir; }

    // Every entry of the folder with its bytes (folders as "<dir>"), to prove nothing changed.
    std::vector<std::pair<std::string, std::string>> snapshot() const;

  private:
    fs::path dir;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Defined outside the class because it needs readBytes, which is declared after TempDir. Names are
// relative to the folder, so snapshots of two different folders can be compared too.
inline std::vector<std::pair<std::string, std::string>> TempDir::snapshot() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        out.emplace_back(fs::relative(entry.path(), dir).string(),
                         entry.is_directory() ? "<dir>" : readBytes(entry.path()));
    // Directory iteration has no fixed order; without sorting, two snapshots of an unchanged
    // folder could compare unequal.
    std::sort(out.begin(), out.end());
    return out;
}

// Compares two byte strings without printing them (a store file is many kilobytes).
inline ::testing::AssertionResult sameBytes(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Ends at the first differing index, or at the shorter length when one string begins the
    // other: "abc" against "abcde" gives 3.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << "bytes differ: " << actual.size() << " vs "
                                         << expected.size() << " bytes, first difference at " << at;
}

using Snapshot = std::vector<std::pair<std::string, std::string>>;

// Compares two folder snapshots, naming the entries that differ instead of printing bytes.
inline ::testing::AssertionResult sameFiles(const Snapshot& actual, const Snapshot& expected) {
    // This compares order as well, so both sides must be sorted as snapshot() leaves them.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "the folder changed:";
    for (const auto& [name, bytes] : actual) {
        // Looks entries up by name, because one added or removed file shifts all positions after
        // it. A folder replaced by a 12-byte file shows as "5 -> 12 bytes", 5 being the length of
        // "<dir>".
        auto it = std::find_if(expected.begin(), expected.end(),
                               [&](const auto& entry) { return entry.first == name; });
        if (it == expected.end())
            failure << " new " << name << ";";
        else if (it->second != bytes)
            failure << " changed " << name << " (" << it->second.size() << " -> " << bytes.size()
                    << " bytes);";
    }
    // The loop above walks only the actual entries, so removed ones need this second pass.
    for (const auto& [name, bytes] : expected)
        if (std::find_if(actual.begin(), actual.end(),
                         [&](const auto& entry) { return entry.first == name; }) == actual.end())
            failure << " gone " << name << ";";
    return failure;
}

// Names in a folder that start with prefix, sorted.
inline std::vector<std::string> namesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<std::string> out;
    // Looks at the top level only, and counts folders as well as files.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Captures every log line for the life of the object, at the given level and above.
class LogCapture {
  public:
    // The old level is saved in the initializer list, before the body overwrites it.
    explicit LogCapture(LogLevel level = LogLevel::Debug) : previous(Log::level()) {
        Log::setLevel(level);
        Log::setSink([this](LogLevel lineLevel, std::string_view line) {
            lines.emplace_back(lineLevel, std::string(line));
        });
    }
    ~LogCapture() {
        // The sink holds a pointer to this object, so it must be gone before lines is destroyed.
        Log::setSink({});
        Log::setLevel(previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Matches this exact level only. The empty default text is found in every line, so
    // count(level) counts all lines of that level.
    int count(LogLevel level, std::string_view containing = {}) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == level && line.second.find(containing) != std::string::npos;
        }));
    }
    // Relies on the LogLevel values rising with severity.
    int countAtLeast(LogLevel level) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const auto& line) { return line.first >= level; }));
    }
    void clear() { lines.clear(); }

    std::vector<std::pair<LogLevel, std::string>> lines;

  private:
    LogLevel previous;
};

// A plain SQLite connection beside the store, to look at the file as another program would.
class RawDb {
  public:
    // The default flags lack SQLITE_OPEN_CREATE, so a missing file fails the test instead of
    // becoming a new empty database.
    explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
    }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Returns the SQLite result code unchecked, so a test can also expect a statement to fail.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The stored value column of key as an integer, if the row exists.
    std::optional<std::int64_t> intRow(std::string_view key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
        // The length is passed because a string_view need not end in a null. SQLITE_STATIC makes
        // SQLite keep the pointer without copying, which holds as key outlives the statement.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::optional<std::int64_t> out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_int64(stmt, 0);
        // An unfinalized statement would make sqlite3_close refuse to close the connection.
        sqlite3_finalize(stmt);
        return out;
    }

    // First column of the first row. The result is -1 when the statement fails or yields no row,
    // so it suits queries that cannot yield -1 themselves, such as counts.
    std::int64_t scalar(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::int64_t out = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }

    // The connection stays owned by this object; callers must not close it.
    sqlite3* handle() { return db; }

  private:
    sqlite3* db = nullptr;
};

// The status is filled in even when no store came back. EXPECT_NE does not stop the test, so the
// caller can still receive null.
inline std::unique_ptr<KeyValueStore> openOk(const fs::path& file,
                                             KeyValueStore::OpenStatus* status = nullptr) {
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    if (status)
        *status = result.status;
    EXPECT_NE(result.store, nullptr);
    return std::move(result.store);
}

} // namespace rr::storetest
