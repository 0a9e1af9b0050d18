#include "platform/store/WalJournal.h"

#include "platform/app/Log.h"
#include "platform/store/JournalBinding.h"
#include "platform/store/Statement.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <sys/statvfs.h>

namespace rr {

namespace {

// The WAL is only sized where the disk keeps this many times its size free beyond it: on a
// nearly full disk those zeros would take the last free blocks, and then the checkpoint could not
// grow the main file, the WAL could never start over and every later commit would fail. There
// the WAL grows as each commit needs it and starts over after each checkpoint.
//
// Why a size at all: 4 MiB of written blocks is room for about a thousand one-page commits
// between two scene loads (a busy session's busiest scene makes ten). A commit then overwrites
// blocks that are on disk already, and its fdatasync flushes just that data; a commit that grows
// the file must also journal the file's new size, which costs this kind of disk half as much
// again. A scene that outgrows it appends as before, and the next checkpoint cuts the WAL back.
constexpr sqlite3_int64 kRoomFactor = 10;

// Whether the disk holding file has room for a sized WAL and ten times as much beyond it.
bool roomForSizedWal(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0)
        return false;
    const auto freeBytes = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    return freeBytes >= static_cast<unsigned long long>((kRoomFactor + 1) * WalJournal::kBytes);
}

// SQLite's own handle on the WAL file, or null when none is open.
sqlite3_file* walFile(sqlite3* db) {
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK)
        return nullptr;
    return wal && wal->pMethods ? wal : nullptr;
}

// Writes zeros from the WAL's end up to kBytes and syncs them, so that the WAL is made of
// written blocks: a hole or a fallocated extent would still cost a metadata change at the commit
// that first writes into it. Only what lies past the end is written, where no frame can be.
void growWal(sqlite3* db) {
    sqlite3_file* wal = walFile(db);
    sqlite3_int64 size = 0;
    if (!wal || wal->pMethods->xFileSize(wal, &size) != SQLITE_OK || size >= WalJournal::kBytes)
        return;
    static constexpr char zeros[64 * 1024] = {};
    int rc = SQLITE_OK;
    for (sqlite3_int64 at = size; rc == SQLITE_OK && at < WalJournal::kBytes; at += sizeof zeros) {
        const auto bytes =
            static_cast<int>(std::min<sqlite3_int64>(sizeof zeros, WalJournal::kBytes - at));
        rc = wal->pMethods->xWrite(wal, zeros, bytes, at);
    }
    if (rc == SQLITE_OK)
        rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) // the commits grow it themselves, as they would without this
        Log::debug("store: could not size the journal (code ", rc, ")");
}

// The first commit of a WAL generation carries page 1 with a new identity and the identity the
// file held (see JournalBinding). Run inside an open transaction.
int stampJournal(sqlite3* db) {
    Statement read;
    const int rc = read.prepare(db, "PRAGMA application_id");
    std::int64_t base = 0;
    if (rc == SQLITE_OK && read.step() == SQLITE_ROW)
        base = sqlite3_column_int64(read.get(), 0);
    read.finalize();
    if (rc != SQLITE_OK)
        return rc;
    const std::string stamp =
        "PRAGMA application_id = " + std::to_string(JournalBinding::newIdentity()) +
        "; PRAGMA user_version = " + std::to_string(base) + ";";
    return Statement::exec(db, stamp.c_str());
}

// The first commit after a checkpoint starts the WAL over from its start: it writes and syncs a
// new WAL header before its own frames, and cuts a WAL that outgrew kBytes. The stamp that binds
// the new generation to the file does that now, at the scene load, instead of in the next frame's
// commit. Returns whether it landed.
bool restartWal(sqlite3* db) {
    int rc = Statement::exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = stampJournal(db);
    if (rc == SQLITE_OK)
        rc = Statement::exec(db, "COMMIT");
    if (rc != SQLITE_OK) { // the next commit starts it over instead
        const std::string why = Statement::errorText(db, rc);
        if (!sqlite3_get_autocommit(db))
            Statement::exec(db, "ROLLBACK");
        Log::debug("store: could not start the journal over: ", why);
    }
    return rc == SQLITE_OK;
}

// At close everything goes into the main file, and the WAL is marked empty (its header zeroed,
// so that no frame in it counts) while it keeps its size for the next run. Left valid, its
// frames would be laid over whatever file is beside it at the next open, a backup put back in
// its place included; empty, the main file alone holds the progress, as it did when SQLite
// deleted the WAL at close.
void emptyWalForClose(sqlite3* db) {
    int frames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) !=
            SQLITE_OK ||
        copied != frames)
        return; // SQLite's own checkpoint at close tries again, and the WAL stays as it is
    static constexpr char header[32] = {};
    sqlite3_file* wal = walFile(db);
    if (frames > 0 && (!wal || wal->pMethods->xWrite(wal, header, sizeof header, 0) != SQLITE_OK ||
                       wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL) != SQLITE_OK))
        return;
    // With a size limit set, SQLite cuts a WAL that it keeps at close to 0 bytes.
    Statement::exec(db, "PRAGMA journal_size_limit = -1");
}

} // namespace

void WalJournal::attach(sqlite3* connection, const std::filesystem::path& storeFile) {
    db = connection;
    file = storeFile;
}

// The WAL stays at close (the checkpoint at close still folds it back; detach() marks it empty),
// and a restart cuts it back to kBytes.
void WalJournal::keepSizedIfRoom() {
    if (!roomForSizedWal(file)) {
        Statement::exec(db, "PRAGMA journal_size_limit = 0"); // each restart gives the blocks back
        return;
    }
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Statement::exec(db, ("PRAGMA journal_size_limit = " + std::to_string(kBytes)).c_str());
    sized = true;
}

void WalJournal::checkpoint() {
    if (!holdsCommits)
        return; // what the WAL holds is in the main file already
    int walFrames = 0, copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &walFrames, &copied);
    if (rc != SQLITE_OK) {
        // Harmless for the data, which is safe in the WAL; only the WAL grows meanwhile.
        if (!checkpointFailing)
            Log::warn("store: checkpoint of ", file.string(),
                      " failed: ", Statement::errorText(db, rc));
        checkpointFailing = true;
        return;
    }
    Log::debug("store checkpoint ", copied, " frames");
    checkpointFailing = false;
    holdsCommits = false;
    if (sized && !roomForSizedWal(file))
        stopSizing();
    stampPending = true;
    if (sized) {
        growWal(db);
        stampPending = !restartWal(db);
    }
}

// The disk filled up since the WAL was sized: from now on the WAL keeps no size of its own,
// and the next commit that starts it over cuts it back, which gives the blocks back.
void WalJournal::stopSizing() {
    int persist = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Statement::exec(db, "PRAGMA journal_size_limit = 0");
    sized = false;
    Log::info("store: the disk holding ", file.string(),
              " is nearly full; its journal no longer keeps a size of its own");
}

bool WalJournal::makeRoom() {
    int walFrames = 0, copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &walFrames, &copied);
    if (rc != SQLITE_OK)
        return false;
    holdsCommits = false;
    stampPending = true;
    if (sized)
        stopSizing();
    return true;
}

int WalJournal::stampIfDue() {
    return stampPending ? stampJournal(db) : SQLITE_OK;
}

void WalJournal::committed() {
    holdsCommits = true;
    stampPending = false;
}

void WalJournal::detach() {
    if (db && sized)
        emptyWalForClose(db);
    sized = false;
    db = nullptr;
}

bool WalJournal::holdsNoFrames(sqlite3* db) {
    unsigned char header[4] = {}; // a short read leaves zeros: no header
    sqlite3_file* wal = walFile(db);
    if (wal)
        wal->pMethods->xRead(wal, header, sizeof header, 0);
    const std::uint32_t magic = std::uint32_t{header[0]} << 24 | std::uint32_t{header[1]} << 16 |
                                std::uint32_t{header[2]} << 8 | header[3];
    return (magic & 0xfffffffeu) != 0x377f0682u; // the two magic numbers of a WAL header
}

} // namespace rr
