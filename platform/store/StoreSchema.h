#pragma once

#include "platform/store/StoreEntry.h"

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace rr {

// The store's file format (schema version 1):
//   meta(name TEXT PRIMARY KEY, value)            one row: ('schema_version', 1)
//   kv(key TEXT PRIMARY KEY, type INTEGER, value)  type 0 = int, 1 = float, 2 = text
// An int is stored as an INTEGER. A float is stored as its IEEE-754 bit pattern in an INTEGER
// (0 .. 2^32-1): SQLite turns a NaN into NULL when it is bound as a REAL, so the bits are the only
// encoding in which every float, NaN and -0.0 included, comes back exactly. A text is stored as a
// BLOB, so every byte (embedded NULs, bytes that are not UTF-8) comes back as it was written.
//
// Each step that reads or makes the tables says how it went; on anything but Ok the caller
// closes the connection and drops what was loaded.
class StoreSchema {
  public:
    // CannotWrite: SQLite could not even read without writing (the -shm of a WAL store in a
    // read-only folder, or on a full disk), though the file itself may be a good store.
    enum class Outcome { Ok, Damaged, Newer, CannotWrite, Failed };

    struct Attempt {
        Outcome outcome = Outcome::Failed;
        bool created = false; // the file held no store; the schema was made now
        std::string reason;
    };

    static Outcome classify(int rc);
    // quick_check over every page; rows that merely break a rule of the table pass.
    static Attempt checkIntegrity(sqlite3* db);
    // Reads what the file holds without writing anything: empty (a new store), this game's
    // store, a newer game's store, or something else.
    static Attempt inspect(sqlite3* db, bool& empty);
    static Attempt create(sqlite3* db);
    // Whether the two tables are exactly as this game makes them, with no trigger on anything.
    static bool isOurs(sqlite3* db);
    // Makes both tables this game's own again, keeping the file as it was as keptAs first.
    static Attempt rebuild(sqlite3* db, const std::filesystem::path& file,
                           std::filesystem::path& keptAs);
    // Every usable row into values; rows the game never writes are skipped and counted in the
    // log.
    static Attempt loadRows(sqlite3* db, const std::filesystem::path& file, StoreEntries& values);

    // "INSERT ... VALUES (?, ?, ?), (?, ?, ?) ... ON CONFLICT ...", rows (key, type, value).
    static std::string upsertSql(std::size_t rows);
    // Binds one row to the parameters first, first + 1 and first + 2 of stmt. The key and text
    // are bound in place: they must live until the statement has run.
    static void bindRow(sqlite3_stmt* stmt, int first, const std::string& key,
                        const StoreEntry& entry);
};

} // namespace rr
