#include "platform/store/StoreSchema.h"

#include "platform/app/Log.h"
#include "platform/store/Statement.h"
#include "platform/store/StoreFiles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace rr {

namespace {

using Type = KeyValueStore::Type;
using Outcome = StoreSchema::Outcome;
using Attempt = StoreSchema::Attempt;

constexpr int kSchemaVersion = 1;

// The tables as this game makes them, as sqlite_master keeps their text.
constexpr const char* kMetaTableSql =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kKvTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type BETWEEN 0 "
    "AND 2), value NOT NULL) WITHOUT ROWID";

Attempt failed(Outcome outcome, std::string reason) {
    return {outcome, false, std::move(reason)};
}

Attempt ok(bool created = false) {
    return {Outcome::Ok, created, {}};
}

// One query returning one integer, or rc != SQLITE_OK.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out, bool& gotRow) {
    Statement stmt;
    int rc = stmt.prepare(db, sql);
    gotRow = false;
    if (rc == SQLITE_OK) {
        rc = stmt.step();
        if (rc == SQLITE_ROW) {
            gotRow = sqlite3_column_type(stmt.get(), 0) == SQLITE_INTEGER;
            out = sqlite3_column_int64(stmt.get(), 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    return rc;
}

// Runs constant SQL that opens a transaction; rolls back whatever is left open when it fails.
int runTransaction(sqlite3* db, const std::string& sql, std::string& why) {
    const int rc = Statement::exec(db, sql.c_str());
    if (rc != SQLITE_OK) {
        why = Statement::errorText(db, rc);
        if (!sqlite3_get_autocommit(db))
            Statement::exec(db, "ROLLBACK");
    }
    return rc;
}

// A row's value as the game wrote it, or false for a type code the game never writes.
bool readEntry(sqlite3_stmt* stmt, StoreEntry& entry) {
    switch (sqlite3_column_int64(stmt, 1)) {
    case 0: {
        const std::int64_t v = sqlite3_column_int64(stmt, 2);
        entry.type = Type::Int;
        entry.intValue = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        return true;
    }
    case 1:
        entry.type = Type::Float;
        entry.floatValue =
            std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 2)));
        return true;
    case 2: {
        entry.type = Type::Text;
        const void* blob = sqlite3_column_blob(stmt, 2);
        const int bytes = sqlite3_column_bytes(stmt, 2);
        if (blob && bytes > 0)
            entry.text.assign(static_cast<const char*>(blob), static_cast<std::size_t>(bytes));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

Outcome StoreSchema::classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return Outcome::Damaged;
    if (primary == SQLITE_READONLY || primary == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE ||
        rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE)
        return Outcome::CannotWrite;
    return Outcome::Failed;
}

// quick_check walks every b-tree page, so it catches a file that lost pages or its header and
// pages that are not b-tree pages; at a few hundred keys it costs well under a millisecond. Like
// integrity_check it cannot see bytes changed inside a cell (SQLite keeps no page checksums).
Attempt StoreSchema::checkIntegrity(sqlite3* db) {
    Statement stmt;
    int rc = stmt.prepare(db, "PRAGMA quick_check");
    std::string verdict;
    while (rc == SQLITE_OK) {
        rc = stmt.step();
        if (rc != SQLITE_ROW)
            break;
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        // A row that breaks a rule of the table (a type code outside 0-2, a NULL) is an edit,
        // not damage: the loader skips such rows and reads the rest.
        if (line == "ok" || line.starts_with("CHECK constraint failed") ||
            line.starts_with("NULL value in"))
            continue;
        verdict = line;
        break;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        rc = SQLITE_OK;
    if (rc != SQLITE_OK)
        return failed(classify(rc), Statement::errorText(db, rc));
    if (!verdict.empty())
        return failed(Outcome::Damaged, "integrity check: " + verdict);
    return ok();
}

// A table rebuilt by hand without its key, or a trigger that refuses writes, makes every commit
// fail though the rows read fine.
bool StoreSchema::isOurs(sqlite3* db) {
    Statement stmt;
    if (stmt.prepare(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' OR "
                         "(type = 'table' AND ((name = 'meta' AND sql IS NOT ?1) OR "
                         "(name = 'kv' AND sql IS NOT ?2)))") != SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt.get(), 1, kMetaTableSql, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt.get(), 2, kKvTableSql, -1, SQLITE_STATIC);
    return stmt.step() == SQLITE_ROW && sqlite3_column_int64(stmt.get(), 0) == 0;
}

// One transaction, carrying over every row the tables can hold; the file as it was is first
// copied to "<file>.before-repair-...". Dropping the old tables drops whatever triggers hung on
// them.
Attempt StoreSchema::rebuild(sqlite3* db, const std::filesystem::path& file,
                             std::filesystem::path& keptAs) {
    keptAs = StoreFiles::asideName(file, ".before-repair-");
    Statement copy;
    int rc = copy.prepare(db, "VACUUM INTO ?1");
    const std::string target = keptAs.string();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy.get(), 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = copy.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    copy.finalize();
    if (rc != SQLITE_OK)
        return failed(classify(rc), "could not keep a copy before repairing its tables: " +
                                        Statement::errorText(db, rc));
    const std::string sql =
        std::string("BEGIN IMMEDIATE;"
                    "ALTER TABLE meta RENAME TO rr_old_meta;"
                    "ALTER TABLE kv RENAME TO rr_old_kv;") +
        kMetaTableSql + ";" + kKvTableSql +
        ";INSERT OR REPLACE INTO meta(name, value) SELECT name, value FROM rr_old_meta "
        "WHERE name IS NOT NULL AND value IS NOT NULL;"
        "INSERT OR REPLACE INTO kv(key, type, value) SELECT key, type, value FROM rr_old_kv "
        "WHERE key IS NOT NULL AND typeof(type) = 'integer' AND type BETWEEN 0 AND 2 AND "
        "value IS NOT NULL;"
        "DROP TABLE rr_old_meta; DROP TABLE rr_old_kv; COMMIT;";
    std::string why;
    if (runTransaction(db, sql, why) != SQLITE_OK)
        return failed(Outcome::Damaged,
                      "its tables are not this game's and could not be rebuilt (" + why + ")");
    return ok();
}

Attempt StoreSchema::inspect(sqlite3* db, bool& empty) {
    std::int64_t tables = 0, ours = 0;
    bool row = false;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables, row);
    if (rc == SQLITE_OK)
        rc = queryInt(db,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('meta', 'kv')",
                      ours, row);
    if (rc != SQLITE_OK)
        return failed(classify(rc), Statement::errorText(db, rc));
    empty = tables == 0;
    if (empty)
        return ok();
    if (ours != 2)
        return failed(Outcome::Damaged, "the file is an SQLite database but not a progress store");

    std::int64_t version = 0;
    rc = queryInt(db, "SELECT value FROM meta WHERE name = 'schema_version'", version, row);
    if (rc != SQLITE_OK)
        return failed(classify(rc), Statement::errorText(db, rc));
    if (!row || version < 1)
        return failed(Outcome::Damaged, "the store has no valid schema version");
    if (version > kSchemaVersion)
        return failed(Outcome::Newer, "schema version " + std::to_string(version) +
                                          " is newer than this game's " +
                                          std::to_string(kSchemaVersion));
    // A later schema version migrates here, inside one transaction, from version to
    // kSchemaVersion.
    return ok();
}

Attempt StoreSchema::create(sqlite3* db) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kMetaTableSql + ";" + kKvTableSql +
                            ";INSERT INTO meta(name, value) VALUES ('schema_version', 1);COMMIT;";
    std::string why;
    const int rc = runTransaction(db, sql, why);
    if (rc != SQLITE_OK)
        return failed(classify(rc), why);
    return ok(true);
}

Attempt StoreSchema::loadRows(sqlite3* db, const std::filesystem::path& file,
                              StoreEntries& values) {
    Statement stmt;
    int rc = stmt.prepare(db, "SELECT key, type, value FROM kv");
    std::size_t skipped = 0;
    while (rc == SQLITE_OK) {
        const int step = stmt.step();
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        // A row edited into something the game never writes (no key, no value, a type code
        // that is not one of ours) is skipped; the rest of the store still reads.
        sqlite3_stmt* row = stmt.get();
        StoreEntry entry;
        const bool usable = sqlite3_column_type(row, 0) != SQLITE_NULL &&
                            sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                            sqlite3_column_type(row, 2) != SQLITE_NULL && readEntry(row, entry);
        if (!usable) {
            ++skipped;
            continue;
        }
        const char* keyData = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyData ? keyData : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        values.insert_or_assign(std::move(key), std::move(entry));
    }
    if (rc != SQLITE_OK)
        return failed(classify(rc), Statement::errorText(db, rc));
    if (skipped)
        Log::warn("store: skipped ", skipped, " rows of ", file.string(),
                  " that hold no value the game writes; the other rows were read");
    return ok();
}

std::string StoreSchema::upsertSql(std::size_t rows) {
    std::string sql = "INSERT INTO kv(key, type, value) VALUES ";
    for (std::size_t row = 0; row < rows; ++row)
        sql += row == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
}

void StoreSchema::bindRow(sqlite3_stmt* stmt, int first, const std::string& key,
                          const StoreEntry& entry) {
    sqlite3_bind_text(stmt, first, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, first + 1, static_cast<int>(entry.type));
    switch (entry.type) {
    case Type::Int:
        sqlite3_bind_int64(stmt, first + 2, entry.intValue);
        break;
    case Type::Float:
        sqlite3_bind_int64(stmt, first + 2, std::bit_cast<std::uint32_t>(entry.floatValue));
        break;
    case Type::Text:
        // data() is never null, so an empty text binds as an empty BLOB, not as NULL.
        sqlite3_bind_blob64(stmt, first + 2, entry.text.data(), entry.text.size(), SQLITE_STATIC);
        break;
    }
}

} // namespace rr
