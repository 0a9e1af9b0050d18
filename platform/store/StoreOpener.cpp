#include "platform/store/StoreOpener.h"

#include "platform/app/Log.h"
#include "platform/store/StoreFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace rr {

namespace {

// How long open() waits for a lock that another program (a backup tool, the sqlite3 shell) holds
// on the file. Frame commits never wait: a busy commit stays queued for the next frame.
constexpr int kOpenBusyTimeoutMs = 500;

// "file:/path?immutable=1", the path escaped as SQLite's URIs want it.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// WAL + FULL: a commit is one write and one fsync of the WAL, durable when commit() returns.
// No automatic checkpoints: the game folds the WAL back at scene loads (checkpoint()), never
// in the middle of a race. Returns whether the store now runs with a WAL.
bool useWal(sqlite3* db, const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // In a browser page the store's files are copied whole to the browser's storage after each
    // frame's commit: a rollback journal, gone again when the commit ends, leaves only the small
    // store file to copy, where the WAL (kept at its full size) would be copied whole every time.
    (void)file;
    Statement::exec(db, "PRAGMA journal_mode = DELETE");
    Statement::exec(db, "PRAGMA synchronous = FULL");
    return false;
#endif
    Statement mode;
    std::string journal;
    if (mode.prepare(db, "PRAGMA journal_mode = WAL") == SQLITE_OK && mode.step() == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode.get(), 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    }
    mode.finalize();
    if (journal != "wal")
        Log::info("store: ", file.string(), " runs in journal mode '", journal,
                  "' (WAL was refused: ", sqlite3_errmsg(db), ")");
    Statement::exec(db, "PRAGMA synchronous = FULL");
    sqlite3_wal_autocheckpoint(db, 0);
    return journal == "wal";
}

} // namespace

StoreOpener::StoreOpener(const std::filesystem::path& file, KeyValueStore::OpenOptions options)
    : requested(file), options(options) {
    state->file = file;
}

StoreOpener::Opened StoreOpener::memoryOnly(std::string_view why, std::string plain) {
    Log::warn("store: cannot use ", requested.string(), ": ", why,
              "; progress is kept in memory for this run only");
    state->problem = std::move(plain);
    return done(KeyValueStore::OpenStatus::Failed);
}

StoreOpener::Opened StoreOpener::done(KeyValueStore::OpenStatus status) {
    return {std::move(state), status, movedAsideTo};
}

StoreOpener::Attempt StoreOpener::fail(Attempt attempt) {
    state->closeDatabase();
    state->values.clear();
    attempt.created = false;
    return attempt;
}

// Takes the lock on the store file itself (made empty when missing, which SQLite takes as a
// new store). False only when another copy holds it; a path that is no regular file, or one that
// cannot be opened, is left to the open that follows to report.
bool StoreOpener::lockOnFile() {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(state->file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return true;
    std::string error;
    return state->fileLock.acquire(state->file, error) != LockFile::Result::HeldElsewhere;
}

bool StoreOpener::lock() {
    std::string lockError;
    LockFile::Result locked =
        state->lock.acquire(StoreFiles::withSuffix(state->file, ".lock"), lockError);
    if (locked != LockFile::Result::HeldElsewhere && !lockOnFile())
        locked = LockFile::Result::HeldElsewhere;
    switch (locked) {
    case LockFile::Result::Locked:
        return true;
    case LockFile::Result::HeldElsewhere:
        Log::warn("store: ", requested.string(), " is in use by another copy of the game");
        return false;
    case LockFile::Result::Unavailable:
        // No way to keep another copy out, so this run must not move the file aside either. In
        // a folder nobody here can write, no other copy can write the store either, and the
        // store's own line (read-only, or unusable) is the one that tells what happened.
        if (state->lock.refusedByFolder())
            Log::info("store: cannot lock ", requested.string(), ".lock (", lockError,
                      "); opening the store without the lock");
        else
            Log::warn("store: cannot lock ", requested.string(), ".lock (", lockError,
                      "); opening the store without the lock");
        return true;
    }
    return true;
}

// Opens the SQLite file into the state (connection, statements, rows). On failure the state
// holds no database and no rows.
StoreOpener::Attempt StoreOpener::openDatabase(bool immutable) {
    Attempt attempt = openChecked(immutable);
    return attempt.outcome == Outcome::Ok ? attempt : fail(std::move(attempt));
}

StoreOpener::Attempt StoreOpener::openChecked(bool immutable) {
    StoreState& s = *state;
    const int flags = (options.readOnly || immutable ? SQLITE_OPEN_READONLY
                                                     : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? immutableUri(s.file) : s.file.string();
    int rc = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    if (rc != SQLITE_OK)
        return {StoreSchema::classify(rc), false, Statement::errorText(s.db, rc)};
    s.journal.attach(s.db, s.file);
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, kOpenBusyTimeoutMs);
    // Until the file has proved to be a good store, closing it must not checkpoint: that would
    // write into it and delete its -wal, and a damaged file is to be set aside as it was.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything up to the journal mode only reads.
    Attempt step = StoreSchema::checkIntegrity(s.db);
    if (step.outcome != Outcome::Ok)
        return step;
    bool empty = false;
    step = StoreSchema::inspect(s.db, empty);
    if (step.outcome != Outcome::Ok)
        return step;

    const bool wal = !immutable && useWal(s.db, s.file);
    if (empty) {
        step = StoreSchema::create(s.db);
        if (step.outcome != Outcome::Ok)
            return step;
    } else if (!immutable && sqlite3_db_readonly(s.db, "main") == 0 && !StoreSchema::isOurs(s.db)) {
        std::filesystem::path keptAs;
        step = StoreSchema::rebuild(s.db, s.file, keptAs);
        if (step.outcome != Outcome::Ok)
            return step;
        Log::warn("store: the tables of ", s.file.string(),
                  " had been changed by hand; rebuilt them with every row they held and kept "
                  "the file as it was as ",
                  keptAs.string());
    }
    step = StoreSchema::loadRows(s.db, s.file, s.values);
    if (step.outcome != Outcome::Ok)
        return step;

    rc = s.prepareStatements();
    if (rc != SQLITE_OK)
        return {StoreSchema::classify(rc), false, Statement::errorText(s.db, rc)};
    sqlite3_busy_timeout(s.db, 0);
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (wal && sqlite3_db_readonly(s.db, "main") == 0)
        s.journal.keepSizedIfRoom();
    return {Outcome::Ok, empty, {}};
}

// In a folder that this run cannot write (a read-only mount, another user's folder), SQLite still
// reads a WAL store through the -wal and -shm that an earlier run kept beside it, as a read-only
// connection. When that WAL is empty (emptied at close), the store is read as it is where no
// -wal or -shm was left, as an immutable file (see readWithoutWriting), so both say the same
// thing. A WAL with frames in it, left by a run that was killed, keeps the read-only connection,
// which sees them.
bool StoreOpener::unwritableFolderWithEmptyWal() const {
    if (sqlite3_db_readonly(state->db, "main") != 1)
        return false;
    const std::filesystem::path& file = state->file;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK) == 0)
        return false;
    return WalJournal::holdsNoFrames(state->db);
}

// SQLite cannot make the -shm beside a WAL store in a folder it cannot write (a read-only
// mount, another user's folder) or on a full disk, and then refuses even to read it. The
// player's progress is still there, so read the file as immutable and play on from memory
// with its rows. (Such a read does not see a journal left by a crash; its frames stay in the
// -wal for the next run that can write.)
StoreOpener::Opened StoreOpener::readWithoutWriting(const std::string& why) {
    const std::string plain =
        StoreFiles::diskIsFull(state->file)
            ? std::string("the disk is full")
            : "the folder " + state->file.parent_path().string() + " is read-only";
    if (openDatabase(true).outcome != Outcome::Ok)
        return memoryOnly(why, plain);
    state->closeDatabase(); // the rows stay; nothing is queued for a disk that refuses
    state->problem = plain;
    Log::warn("store: cannot write to ", requested.string(), " (", why,
              "); the progress in it was read and is kept in memory for this run only");
    return done(KeyValueStore::OpenStatus::Failed); // from memory, with the file's rows
}

StoreOpener::Opened StoreOpener::recover(const Attempt& damaged) {
    std::string moveError;
    const std::filesystem::path aside = StoreFiles::moveAside(state->file, moveError);
    if (aside.empty())
        return memoryOnly("it is damaged (" + damaged.reason + ") and could not be moved aside (" +
                              moveError + ")",
                          "the progress store is damaged");
    Log::warn("store: ", requested.string(), " was damaged (", damaged.reason, "); moved it to ",
              aside.string(), " and started a new store");
    movedAsideTo = aside;
    state->note = "the progress store was damaged; it was kept aside as " +
                  aside.filename().string() + " and a new one started";
    state->fileLock.release(); // it held the file that went aside
    if (!lockOnFile())
        return memoryOnly("another copy of the game took the new store",
                          "another copy of the game is running");
    const Attempt fresh = openDatabase(false);
    if (fresh.outcome != Outcome::Ok)
        return memoryOnly("the new store could not be made (" + fresh.reason + ")",
                          "a new progress store could not be made");
    return done(KeyValueStore::OpenStatus::Recovered);
}

StoreOpener::Opened StoreOpener::settle(const Attempt& attempt) {
    std::error_code ec;
    const bool regularFile = std::filesystem::is_regular_file(state->file, ec);
    switch (attempt.outcome) {
    case Outcome::Ok:
        return done(attempt.created ? KeyValueStore::OpenStatus::Created
                                    : KeyValueStore::OpenStatus::Opened);
    case Outcome::CannotWrite:
        if (regularFile)
            return readWithoutWriting(attempt.reason);
        break;
    case Outcome::Damaged:
        // Only a regular file that this copy holds the lock for is ever moved.
        if (state->lock.held() && regularFile)
            return recover(attempt);
        return memoryOnly("it is damaged (" + attempt.reason + ")",
                          "the progress store is damaged");
    case Outcome::Newer:
        return memoryOnly(attempt.reason, "the progress store was made by a newer Ramp Rush");
    case Outcome::Failed:
        break;
    }
    return memoryOnly(attempt.reason, "the progress store cannot be opened");
}

StoreOpener::Opened StoreOpener::run() {
    std::error_code ec;
    if (requested.has_parent_path())
        std::filesystem::create_directories(requested.parent_path(), ec);
    if (ec)
        return memoryOnly("cannot create its folder (" + ec.message() + ")",
                          "the folder " + requested.parent_path().string() + " cannot be made");

    // Through a link the store is the file it leads to: its journal and lock sit beside that.
    state->file = StoreFiles::resolved(requested);
    // What SQLite would only call "unable to open" or "disk I/O error", said so that the
    // player can act on it.
    if (const std::string problem = StoreFiles::unusable(state->file); !problem.empty()) {
        Log::warn("store: the progress store ", requested.string(), " ", problem,
                  "; progress is kept in memory for this run only");
        state->problem = "the progress store " + requested.string() + " " + problem;
        return done(KeyValueStore::OpenStatus::Failed);
    }
    if (!lock())
        return {nullptr, KeyValueStore::OpenStatus::AlreadyRunning, {}};

    if (state->lock.held() || state->fileLock.held())
        StoreFiles::setAsideForeignJournal(state->file);
    Attempt attempt = openDatabase(false);
    if (attempt.outcome == Outcome::Ok && unwritableFolderWithEmptyWal())
        attempt = fail({Outcome::CannotWrite, false, "its folder cannot be written"});
    return settle(attempt);
}

} // namespace rr
