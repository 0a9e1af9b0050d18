/*
 * Opens a SQLite store file, takes SQLite's integrity verdict on it or copies its kv rows into a
 * map, and lists where two such maps disagree. Both kinds of read open a connection of their own
 * and finalize the statement before that connection closes.
 */
#include "tests/durability/StoreFile.h"

#include <sqlite3.h>

namespace rr::durability {

namespace {

class Connection {
  public:
    explicit Connection(const std::filesystem::path& file) {
        // READWRITE without CREATE makes a missing file an error instead of a new empty store. A
        // failed open usually still leaves a handle in db, which carries the error text and has to
        // be closed.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db = nullptr;
};

} // namespace

std::string StoreFile::integrity(const std::filesystem::path& file) {
    Connection connection(file);
    sqlite3_stmt* stmt = nullptr;
    std::string verdict;
    // Only the first row is read: "ok" for a sound file, otherwise the first problem found.
    if (sqlite3_prepare_v2(connection.db, "PRAGMA integrity_check", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        verdict = sqlite3_errmsg(connection.db);
    }
    sqlite3_finalize(stmt);
    return verdict;
}

bool StoreFile::read(const std::filesystem::path& file, StoreState& out, std::string& error) {
    Connection connection(file);
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(connection.db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    // rc goes back to SQLITE_OK after each row so that the loop steps again. It ends as
    // SQLITE_DONE after the last row, or as the error of the prepare or step that failed.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        // SQLite gives a null pointer for a blob of zero length; the explicit byte count keeps
        // zero bytes inside a key.
        std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        LoggedValue value;
        switch (sqlite3_column_int(stmt, 1)) {
        case 0:
            value.type = LoggedValue::Type::Int;
            value.number = sqlite3_column_int64(stmt, 2);
            break;
        case 1:
            value.type = LoggedValue::Type::Float;
            value.number = sqlite3_column_int64(stmt, 2);
            break;
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            value = LoggedValue::ofText(std::string_view(
                bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
            break;
        }
        }
        out.insert_or_assign(std::move(name), std::move(value));
    }
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(connection.db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Looks up the expected keys in actual, then searches actual for keys nobody expected. Eight
// differences are spelled out but all are counted, so ten give eight texts and then "2 more".
std::string differences(const StoreState& expected, const StoreState& actual) {
    std::string out;
    int shown = 0;
    auto note = [&](const std::string& text) {
        if (shown++ < 8)
            out += text + "; ";
    };
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end())
            note("\"" + key + "\" missing, expected " + value.describe());
        else if (!value.matches(it->second))
            note("\"" + key + "\" holds " + it->second.describe() + ", expected " +
                 value.describe());
    }
    for (const auto& [key, value] : actual)
        if (!expected.contains(key))
            note("\"" + key + "\" holds " + value.describe() + ", never committed");
    if (shown > 8)
        out += std::to_string(shown - 8) + " more";
    return out;
}

} // namespace rr::durability
