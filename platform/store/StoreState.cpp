#include "platform/store/StoreState.h"

#include "platform/app/Log.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreSchema.h"

#include <algorithm>
#include <cerrno>

namespace rr {

int StoreState::prepareStatements() {
    int rc = upserts[0].prepare(db, StoreSchema::upsertSql(1).c_str(), true);
    if (rc == SQLITE_OK)
        rc = begin.prepare(db, "BEGIN IMMEDIATE", true);
    if (rc == SQLITE_OK)
        rc = commitTx.prepare(db, "COMMIT", true);
    if (rc == SQLITE_OK)
        rc = rollback.prepare(db, "ROLLBACK", true);
    return rc;
}

void StoreState::closeDatabase() {
    for (Statement& stmt : upserts)
        stmt.finalize();
    begin.finalize();
    commitTx.finalize();
    rollback.finalize();
    journal.detach();
    if (db)
        sqlite3_close(db);
    db = nullptr;
}

const StoreEntry* StoreState::find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void StoreState::mismatch(std::string_view key, const char* getter, KeyValueStore::Type held,
                          const char* reading) const {
    if (warnedKeys.contains(key))
        return;
    warnedKeys.emplace(key);
    Log::warn("store: ", getter, " on \"", key, "\", which holds ", KeyValueStore::typeName(held),
              "; it reads as ", reading);
}

void StoreState::write(std::string_view key, KeyValueStore::Type type, std::int32_t i, float f,
                       std::string_view text) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), StoreEntry{}).first;
    } else if (it->second.holds(type, i, f, text)) {
        return; // the disk has it already, or it is queued
    }
    StoreEntry& entry = it->second;
    entry.type = type;
    entry.intValue = type == KeyValueStore::Type::Int ? i : 0;
    entry.floatValue = type == KeyValueStore::Type::Float ? f : 0.0f;
    if (type == KeyValueStore::Type::Text)
        entry.text.assign(text);
    else
        entry.text.clear();
    // A store running from memory has no disk to queue for.
    if (db && !entry.queued) {
        entry.queued = true;
        queue.push_back(it->first);
    }
}

// A failed commit in the player's words.
std::string StoreState::plainFailure(int rc) const {
    const int primary = rc & 0xff;
    const int error = sqlite3_system_errno(db);
    if (primary == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT ||
        (rc == SQLITE_IOERR_WRITE && StoreFiles::diskIsFull(file)))
        return "the disk is full";
    if (primary == SQLITE_READONLY)
        return "the folder " + file.parent_path().string() + " is read-only";
    if (primary == SQLITE_CONSTRAINT)
        return "the progress store refuses changes";
    return "the disk reports an error";
}

// Writes queue[first] .. queue[first + rows - 1] with one statement.
int StoreState::writeRows(std::size_t first, std::size_t rows) {
    Statement& stmt = upserts[rows - 1];
    if (!stmt) {
        const int rc = stmt.prepare(db, StoreSchema::upsertSql(rows).c_str(), true);
        if (rc != SQLITE_OK)
            return rc;
    }
    for (std::size_t row = 0; row < rows; ++row)
        StoreSchema::bindRow(stmt.get(), static_cast<int>(3 * row + 1), queue[first + row],
                             values.find(queue[first + row])->second);
    const int rc = stmt.run();
    sqlite3_clear_bindings(stmt.get());
    return rc;
}

// One transaction of everything queued; on failure nothing of it has landed.
int StoreState::writeQueue() {
    int rc = begin.run();
    if (rc == SQLITE_OK)
        rc = journal.stampIfDue();
    for (std::size_t n = 0; rc == SQLITE_OK && n < queue.size(); n += kRowsPerStatement)
        rc = writeRows(n, std::min(kRowsPerStatement, queue.size() - n));
    if (rc == SQLITE_OK)
        rc = commitTx.run();
    // SQLite rolls some failures back by itself; whatever is still open goes now, so
    // nothing of this frame lands and the next attempt starts clean.
    if (rc != SQLITE_OK) {
        lastError = Statement::errorText(db, rc);
        if (!sqlite3_get_autocommit(db))
            rollback.run();
    }
    return rc;
}

bool StoreState::commit() {
    if (queue.empty())
        return true;
    commitLog.begin(queue, values);
    int rc = writeQueue();
    // A disk that is full says so with SQLITE_FULL when a write got part-way, and as a
    // failed write when it got nowhere.
    if (((rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE) && journal.makeRoom())
        rc = writeQueue();
    if (rc != SQLITE_OK) {
        problem = plainFailure(rc);
        commitLog.failed(queue.size(), file, lastError);
        return false;
    }
    journal.committed();
    problem.clear();
    commitLog.landed(queue.size(), file);
    for (const std::string& key : queue)
        values.find(key)->second.queued = false;
    queue.clear();
    return true;
}

} // namespace rr
