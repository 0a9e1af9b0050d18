#pragma once

#include "platform/store/CommitLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/LockFile.h"
#include "platform/store/Statement.h"
#include "platform/store/StoreEntry.h"
#include "platform/store/WalJournal.h"

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// What an open store holds: its in-memory copy, the writes queued since the last commit, and
// (unless it runs from memory) the SQLite connection with its statements, journal and locks.
// The locks come first so that they go last, after SQLite has closed its own descriptors.
struct StoreState {
    // A commit writes its rows with one statement of up to this many rows: SQLite's cost is
    // mostly per statement (each opens and closes a statement journal), so ten writes in one
    // statement cost a third less than ten statements.
    static constexpr std::size_t kRowsPerStatement = 16;

    std::filesystem::path file;
    LockFile lock;
    LockFile fileLock; // on the store file itself
    sqlite3* db = nullptr;
    std::array<Statement, kRowsPerStatement> upserts{}; // [n]: n + 1 rows, made when needed
    Statement begin;
    Statement commitTx;
    Statement rollback;
    WalJournal journal;
    CommitLog commitLog;

    StoreEntries values;
    std::vector<std::string> queue; // keys written since the last successful commit
    mutable StoreKeySet warnedKeys; // cross-type reads already logged this run
    std::string lastError;          // why the last transaction failed
    std::string problem;            // why progress is not reaching the disk, in the player's words
    std::string note;               // what happened at open that the player should hear of

    StoreState() = default;
    StoreState(const StoreState&) = delete;
    StoreState& operator=(const StoreState&) = delete;
    ~StoreState() { closeDatabase(); }

    // Prepares the statements every commit uses; returns SQLite's code.
    int prepareStatements();
    void closeDatabase();

    const StoreEntry* find(std::string_view key) const;
    // Logs, once per key, a read of key with the wrong getter.
    void mismatch(std::string_view key, const char* getter, KeyValueStore::Type held,
                  const char* reading) const;
    void write(std::string_view key, KeyValueStore::Type type, std::int32_t i, float f,
               std::string_view text);
    // Writes the queue in one transaction; true when it landed (or there was nothing).
    bool commit();

  private:
    std::string plainFailure(int rc) const;
    int writeRows(std::size_t first, std::size_t rows);
    int writeQueue();
};

} // namespace rr
