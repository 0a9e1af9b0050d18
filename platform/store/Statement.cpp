/*
 * Owns one SQLite statement handle through prepare, step, reset and finalize, handing result codes
 * back to the caller.
 */
#include "platform/store/Statement.h"

namespace rr {

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        finalize();
        stmt = other.stmt;
        other.stmt = nullptr;
    }
    return *this;
}

int Statement::prepare(sqlite3* db, const char* sql, bool persistent) {
    finalize();
    return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt,
                              nullptr);
}

int Statement::run() {
    const int rc = sqlite3_step(stmt);
    // Reset lets the statement run again but keeps its bound values.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

void Statement::finalize() {
    sqlite3_finalize(stmt);
    // Null makes a second finalize a no-op.
    stmt = nullptr;
}

int Statement::exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string Statement::errorText(sqlite3* db, int rc) {
    // The connection's message describes its latest failed call, whatever rc is, so ask before
    // using db again.
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code " + std::to_string(rc) + ")";
    return text;
}

} // namespace rr
