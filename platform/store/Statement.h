#pragma once

#include <sqlite3.h>

#include <string>

namespace rr {

// One prepared SQLite statement, finalized when it goes, so that no early return leaks one and
// the connection never meets an unfinalized statement at close.
class Statement {
  public:
    Statement() = default;
    ~Statement() { finalize(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt(other.stmt) { other.stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;

    // Prepares sql on db, finalizing whatever this held; returns SQLite's code. A persistent
    // statement is one the store keeps for its whole life (SQLite then keeps it off its
    // lookaside memory).
    int prepare(sqlite3* db, const char* sql, bool persistent = false);
    // Steps once and resets: SQLITE_OK when it ran (to its end or to a row), else the code.
    int run();
    // Steps once: SQLite's code (SQLITE_ROW, SQLITE_DONE or an error).
    int step() { return sqlite3_step(stmt); }
    void finalize();

    explicit operator bool() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }

    // Runs constant SQL (no keys or values are ever put into SQL text).
    static int exec(sqlite3* db, const char* sql);
    // SQLite's message for rc with its code, for log lines.
    static std::string errorText(sqlite3* db, int rc);

  private:
    sqlite3_stmt* stmt = nullptr;
};

} // namespace rr
