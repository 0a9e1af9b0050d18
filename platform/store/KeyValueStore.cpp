#include "platform/store/KeyValueStore.h"

#include "platform/app/Log.h"
#include "platform/store/JournalBinding.h"
#include "platform/store/KeyValueStoreTestHooks.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// File format (schema version 1):
//   meta(name TEXT PRIMARY KEY, value)            one row: ('schema_version', 1)
//   kv(key TEXT PRIMARY KEY, type INTEGER, value)  type 0 = int, 1 = float, 2 = text
// An int is stored as an INTEGER. A float is stored as its IEEE-754 bit pattern in an INTEGER
// (0 .. 2^32-1): SQLite turns a NaN into NULL when it is bound as a REAL, so the bits are the only
// encoding in which every float, NaN and -0.0 included, comes back exactly. A text is stored as a
// BLOB, so every byte (embedded NULs, bytes that are not UTF-8) comes back as it was written.

namespace rr {

namespace {

using Type = KeyValueStore::Type;

constexpr int kSchemaVersion = 1;
// How long open() waits for a lock that another program (a backup tool, the sqlite3 shell) holds
// on the file. Frame commits never wait: a busy commit stays queued for the next frame.
constexpr int kOpenBusyTimeoutMs = 500;
// The WAL keeps this size from one scene to the next and from one run to the next: 4 MiB of
// written blocks, room for about a thousand one-page commits between two scene loads (a busy
// session's busiest scene makes ten). A commit then overwrites blocks that are on disk already,
// and its fdatasync flushes just that data; a commit that grows the file must also journal the
// file's new size, which costs this kind of disk half as much again. A scene that outgrows it
// appends as before, and the next checkpoint cuts the WAL back to this size.
constexpr sqlite3_int64 kWalBytes = 4 * 1024 * 1024;
// The WAL is only sized where the disk keeps this many times its size free beyond it: on a
// nearly full disk those zeros would take the last free blocks, and then the checkpoint could not
// grow the main file, the WAL could never start over and every later commit would fail. There
// the WAL grows as each commit needs it and starts over after each checkpoint.
constexpr sqlite3_int64 kWalRoomFactor = 10;
// A commit writes its rows with one statement of up to this many rows: SQLite's cost is mostly
// per statement (each opens and closes a statement journal), so ten writes in one statement
// cost a third less than ten statements.
constexpr std::size_t kRowsPerStatement = 16;

bool openReadOnlyForTests = false;

// Longer texts go into the commit log line as their length and hash, so a tampered 10,000
// character paint text does not make a 10,000 character line.
constexpr std::size_t kLoggedTextBytes = 96;

// FNV-1a, 64 bits: short, and anyone reading the log can compute it.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

struct Entry {
    Type type = Type::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
    bool queued = false;
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

bool sameValue(const Entry& entry, Type type, std::int32_t i, float f, std::string_view text) {
    if (entry.type != type)
        return false;
    switch (type) {
    case Type::Int:
        return entry.intValue == i;
    case Type::Float:
        // Bitwise, so that -0.0 replaces 0.0 and a NaN compares equal to itself.
        return std::bit_cast<std::uint32_t>(entry.floatValue) == std::bit_cast<std::uint32_t>(f);
    case Type::Text:
        return entry.text == text;
    }
    return false;
}

std::int32_t ceilToInt(float value) {
    if (std::isnan(value))
        return 0;
    const double up = std::ceil(static_cast<double>(value));
    if (up >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (up <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(up);
}

bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code " + std::to_string(rc) + ")";
    return text;
}

// An advisory lock (flock) that keeps a second copy of the game off the store: one on
// "<file>.lock", and one on the store file itself, which holds for every name the file has
// (hard links included). flock locks are apart from the record locks SQLite takes on the same
// file; the descriptor is closed only after SQLite has closed its own, since closing any
// descriptor of a file drops this process's record locks on it.
class LockFile {
  public:
    enum class Result { Locked, HeldElsewhere, Unavailable };

    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { release(); }

    Result acquire(const std::filesystem::path& path, std::string& error) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        const int createError = errno;
        if (fd < 0) // A read-only folder may still hold a lock file from an earlier run.
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = std::strerror(createError);
            refusedByFolder = createError == EACCES || createError == EROFS;
            return Result::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Result::Locked;
        const int err = errno;
        release();
        if (err == EWOULDBLOCK)
            return Result::HeldElsewhere;
        error = std::strerror(err);
        return Result::Unavailable;
    }

    bool held() const { return fd >= 0; }
    // The lock file could not be made because its folder cannot be written.
    bool refusedByFolder = false;

    void release() {
        if (fd >= 0)
            ::close(fd); // closing the last descriptor drops the flock
        fd = -1;
    }

  private:
    int fd = -1;
};

// "is a directory", "is not a regular file", "cannot be read (permission denied)", or empty
// when the path is a file this run may open, or nothing yet.
std::string unusablePath(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == EACCES ? "cannot be reached (permission denied)" : "";
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES ? "cannot be read (permission denied)" : "";
    ::close(fd);
    return "";
}

// The path with every link on the way resolved (the part that exists so far).
std::filesystem::path resolvedPath(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    return ec || resolved.empty() ? file : resolved;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

// Whether the disk holding file has room for a sized WAL and ten times as much beyond it.
bool roomForSizedWal(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0)
        return false;
    const auto freeBytes = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    return freeBytes >= static_cast<unsigned long long>((kWalRoomFactor + 1) * kWalBytes);
}

// Whether the disk holding file has (almost) no room left.
bool diskIsFull(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    return ::statvfs(folder.c_str(), &disk) == 0 &&
           static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < 64 * 1024;
}

bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// "<file>.damaged-YYYYMMDD-HHMMSS" (or another label), with "-2", "-3" ... when that name (or one
// of its -wal/-shm companions) is already taken. Nothing is ever overwritten.
std::filesystem::path asideName(const std::filesystem::path& file,
                                std::string_view label = ".damaged-") {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = withSuffix(file, std::string(label) + stamp);
    for (int counter = 1;; ++counter) {
        const std::filesystem::path candidate =
            counter == 1 ? base : withSuffix(base, "-" + std::to_string(counter));
        if (!pathExists(candidate) && !pathExists(withSuffix(candidate, "-wal")) &&
            !pathExists(withSuffix(candidate, "-shm")))
            return candidate;
    }
}

// "INSERT ... VALUES (?, ?, ?), (?, ?, ?) ... ON CONFLICT ...", rows (key, type, value).
std::string upsertSql(std::size_t rows) {
    std::string sql = "INSERT INTO kv(key, type, value) VALUES ";
    for (std::size_t row = 0; row < rows; ++row)
        sql += row == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    return sql + " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
}

// Runs constant SQL (no keys or values are ever put into SQL text).
int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLite's own handle on the WAL file, or null when none is open.
sqlite3_file* walFile(sqlite3* db) {
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK)
        return nullptr;
    return wal && wal->pMethods ? wal : nullptr;
}

// Writes zeros from the WAL's end up to kWalBytes and syncs them, so that the WAL is made of
// written blocks: a hole or a fallocated extent would still cost a metadata change at the commit
// that first writes into it. Only what lies past the end is written, where no frame can be.
void growWal(sqlite3* db) {
    sqlite3_file* wal = walFile(db);
    sqlite3_int64 size = 0;
    if (!wal || wal->pMethods->xFileSize(wal, &size) != SQLITE_OK || size >= kWalBytes)
        return;
    static constexpr char zeros[64 * 1024] = {};
    int rc = SQLITE_OK;
    for (sqlite3_int64 at = size; rc == SQLITE_OK && at < kWalBytes; at += sizeof zeros) {
        const auto bytes = static_cast<int>(std::min<sqlite3_int64>(sizeof zeros, kWalBytes - at));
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
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &read, nullptr);
    std::int64_t base = 0;
    if (rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
        base = sqlite3_column_int64(read, 0);
    sqlite3_finalize(read);
    if (rc != SQLITE_OK)
        return rc;
    const std::string stamp =
        "PRAGMA application_id = " + std::to_string(JournalBinding::newIdentity()) +
        "; PRAGMA user_version = " + std::to_string(base) + ";";
    return exec(db, stamp.c_str());
}

// The first commit after a checkpoint starts the WAL over from its start: it writes and syncs a
// new WAL header before its own frames, and cuts a WAL that outgrew kWalBytes. The stamp that
// binds the new generation to the file does that now, at the scene load, instead of in the next
// frame's commit. Returns whether it landed.
bool restartWal(sqlite3* db) {
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = stampJournal(db);
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) { // the next commit starts it over instead
        const std::string why = errorText(db, rc);
        if (!sqlite3_get_autocommit(db))
            exec(db, "ROLLBACK");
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
    exec(db, "PRAGMA journal_size_limit = -1");
}

} // namespace

namespace store_test_hooks {
void setOpenReadOnly(bool readOnly) {
    openReadOnlyForTests = readOnly;
}
} // namespace store_test_hooks

struct KeyValueStore::Impl {
    std::filesystem::path file;
    LockFile lock;
    LockFile fileLock; // on the store file itself
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kRowsPerStatement> upserts{}; // [n]: n + 1 rows, made when needed
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commitTx = nullptr;
    sqlite3_stmt* rollback = nullptr;

    Map values;
    std::vector<std::string> queue; // keys written since the last successful commit
    mutable KeySet warnedKeys;      // cross-type reads already logged this run
    bool writesFailing = false;     // in a streak of failed commits (logged once)
    std::size_t failedCommits = 0;
    std::string lastError; // why the last transaction failed
    std::string problem;   // why progress is not reaching the disk, in the player's words
    std::string note;      // what happened at open that the player should hear of
    bool checkpointFailing = false;
    std::uint64_t commitSequence = 0; // numbers the commit lines of the debug log
    // A writable WAL store, whose WAL is kept at its size (see kWalBytes).
    bool sizedWal = false;
    // Something may sit in the WAL that the main file lacks: a commit since the last
    // checkpoint, or at open whatever an earlier run left.
    bool walHoldsCommits = true;
    // The next commit may start a new WAL generation, so it binds it to the file.
    bool stampPending = true;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { closeDatabase(); }

    void closeDatabase() {
        for (sqlite3_stmt*& stmt : upserts) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        for (sqlite3_stmt** stmt : {&begin, &commitTx, &rollback}) {
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        if (db && sizedWal)
            emptyWalForClose(db);
        sizedWal = false;
        if (db)
            sqlite3_close(db);
        db = nullptr;
    }

    // The journal's work between two scenes: fold the WAL back, make sure it has its size, and
    // start it over, so that each commit of the next scene costs one overwrite and one sync.
    void checkpoint() {
        if (!walHoldsCommits)
            return; // what the WAL holds is in the main file already
        int walFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &walFrames, &copied);
        if (rc != SQLITE_OK) {
            // Harmless for the data, which is safe in the WAL; only the WAL grows meanwhile.
            if (!checkpointFailing)
                Log::warn("store: checkpoint of ", file.string(), " failed: ", errorText(db, rc));
            checkpointFailing = true;
            return;
        }
        Log::debug("store checkpoint ", copied, " frames");
        checkpointFailing = false;
        walHoldsCommits = false;
        if (sizedWal && !roomForSizedWal(file))
            stopSizingWal();
        stampPending = true;
        if (sizedWal) {
            growWal(db);
            stampPending = !restartWal(db);
        }
    }

    // The disk filled up since the WAL was sized: from now on the WAL keeps no size of its own,
    // and the next commit that starts it over cuts it back, which gives the blocks back.
    void stopSizingWal() {
        int persist = 0;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        exec(db, "PRAGMA journal_size_limit = 0");
        sizedWal = false;
        Log::info("store: the disk holding ", file.string(),
                  " is nearly full; its journal no longer keeps a size of its own");
    }

    // On a full disk the WAL may be all that holds the space a commit needs: fold it back into
    // the main file and cut it to nothing, so that the commit can try once more.
    bool makeRoomInJournal() {
        int walFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &walFrames, &copied);
        if (rc != SQLITE_OK)
            return false;
        walHoldsCommits = false;
        stampPending = true;
        if (sizedWal)
            stopSizingWal();
        return true;
    }

    // A failed commit in the player's words.
    std::string plainFailure(int rc) const {
        const int primary = rc & 0xff;
        const int error = sqlite3_system_errno(db);
        if (primary == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT ||
            (rc == SQLITE_IOERR_WRITE && diskIsFull(file)))
            return "the disk is full";
        if (primary == SQLITE_READONLY)
            return "the folder " + file.parent_path().string() + " is read-only";
        if (primary == SQLITE_CONSTRAINT)
            return "the progress store refuses changes";
        return "the disk reports an error";
    }

    const Entry* find(std::string_view key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void mismatch(std::string_view key, const char* getter, Type held, const char* reading) const {
        if (warnedKeys.contains(key))
            return;
        warnedKeys.emplace(key);
        Log::warn("store: ", getter, " on \"", key, "\", which holds ", typeName(held),
                  "; it reads as ", reading);
    }

    void write(std::string_view key, Type type, std::int32_t i, float f, std::string_view text) {
        auto it = values.find(key);
        if (it == values.end()) {
            it = values.emplace(std::string(key), Entry{}).first;
        } else if (sameValue(it->second, type, i, f, text)) {
            return; // the disk has it already, or it is queued
        }
        Entry& entry = it->second;
        entry.type = type;
        entry.intValue = type == Type::Int ? i : 0;
        entry.floatValue = type == Type::Float ? f : 0.0f;
        if (type == Type::Text)
            entry.text.assign(text);
        else
            entry.text.clear();
        // A store running from memory has no disk to queue for.
        if (db && !entry.queued) {
            entry.queued = true;
            queue.push_back(it->first);
        }
    }

    // "store commit 7 begin, 2 writes: "earn"=i:250 "Music"=f:3f000000 "CarColor0"=t:"#FF0000"",
    // one line whatever the texts hold, so a test that kills the game can tell from the log
    // what each transaction wrote. Floats go as their bits, which is how the file keeps them.
    std::string describeCommit() const {
        std::string line = "store commit " + std::to_string(commitSequence) + " begin, " +
                           std::to_string(queue.size()) + " writes:";
        for (const std::string& key : queue) {
            const Entry& entry = values.find(key)->second;
            line += ' ';
            appendQuoted(line, key);
            line += '=';
            appendValue(line, entry);
        }
        return line;
    }

    static void appendValue(std::string& line, const Entry& entry) {
        char number[24];
        switch (entry.type) {
        case Type::Int:
            line += "i:" + std::to_string(entry.intValue);
            return;
        case Type::Float:
            std::snprintf(number, sizeof number, "f:%08x",
                          std::bit_cast<std::uint32_t>(entry.floatValue));
            line += number;
            return;
        case Type::Text:
            if (entry.text.size() <= kLoggedTextBytes) {
                line += "t:";
                appendQuoted(line, entry.text);
            } else {
                std::snprintf(number, sizeof number, "%016llx",
                              static_cast<unsigned long long>(fnv1a(entry.text)));
                line += "t#" + std::to_string(entry.text.size()) + ":" + number;
            }
            return;
        }
    }

    static void appendQuoted(std::string& line, std::string_view text) {
        line += '"';
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                line += '\\';
                line += c;
            } else if (byte < 0x20 || byte >= 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
                line += escaped;
            } else {
                line += c;
            }
        }
        line += '"';
    }

    static int stepDone(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Binds one row to the parameters first, first + 1 and first + 2 of stmt.
    static void bindRow(sqlite3_stmt* stmt, int first, const std::string& key, const Entry& entry) {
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
            sqlite3_bind_blob64(stmt, first + 2, entry.text.data(), entry.text.size(),
                                SQLITE_STATIC);
            break;
        }
    }

    // Writes queue[first] .. queue[first + rows - 1] with one statement.
    int writeRows(std::size_t first, std::size_t rows) {
        sqlite3_stmt*& stmt = upserts[rows - 1];
        if (!stmt) {
            const int rc = sqlite3_prepare_v3(db, upsertSql(rows).c_str(), -1,
                                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
        for (std::size_t row = 0; row < rows; ++row)
            bindRow(stmt, static_cast<int>(3 * row + 1), queue[first + row],
                    values.find(queue[first + row])->second);
        const int rc = stepDone(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    // One transaction of everything queued; on failure nothing of it has landed.
    int writeQueue() {
        int rc = stepDone(begin);
        if (rc == SQLITE_OK && stampPending)
            rc = stampJournal(db);
        for (std::size_t n = 0; rc == SQLITE_OK && n < queue.size(); n += kRowsPerStatement)
            rc = writeRows(n, std::min(kRowsPerStatement, queue.size() - n));
        if (rc == SQLITE_OK)
            rc = stepDone(commitTx);
        // SQLite rolls some failures back by itself; whatever is still open goes now, so
        // nothing of this frame lands and the next attempt starts clean.
        if (rc != SQLITE_OK) {
            lastError = errorText(db, rc);
            if (!sqlite3_get_autocommit(db))
                stepDone(rollback);
        }
        return rc;
    }

    bool commit() {
        if (queue.empty())
            return true;
        ++commitSequence;
        if (Log::enabled(LogLevel::Debug))
            Log::debug(describeCommit());
        int rc = writeQueue();
        // A disk that is full says so with SQLITE_FULL when a write got part-way, and as a
        // failed write when it got nowhere.
        if (((rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE) && makeRoomInJournal())
            rc = writeQueue();
        if (rc != SQLITE_OK) {
            const std::string why = lastError;
            problem = plainFailure(rc);
            ++failedCommits;
            if (!writesFailing)
                Log::warn("store: could not write ", queue.size(), " changes to ", file.string(),
                          ": ", why, "; they stay in memory and are retried every frame");
            writesFailing = true;
            return false;
        }
        Log::debug("store committed ", commitSequence, ", ", queue.size(), " writes");
        walHoldsCommits = true;
        stampPending = false;
        problem.clear();
        if (writesFailing)
            Log::info("store: writes reach ", file.string(), " again after ", failedCommits,
                      " failed commits");
        writesFailing = false;
        failedCommits = 0;
        for (const std::string& key : queue)
            values.find(key)->second.queued = false;
        queue.clear();
        return true;
    }
};

namespace {

// CannotWrite: SQLite could not even read without writing (the -shm of a WAL store in a
// read-only folder, or on a full disk), though the file itself may be a good store.
enum class Outcome { Ok, Damaged, Newer, CannotWrite, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    bool created = false; // the file held no store; the schema was made now
    std::string reason;
};

Attempt fail(KeyValueStore::Impl& s, Outcome outcome, std::string reason) {
    s.closeDatabase();
    s.values.clear();
    return {outcome, false, std::move(reason)};
}

Outcome classify(int rc) {
    if (isDamageCode(rc))
        return Outcome::Damaged;
    const int primary = rc & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE ||
        rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE)
        return Outcome::CannotWrite;
    return Outcome::Failed;
}

// One query returning one integer, or rc != SQLITE_OK.
int queryInt(sqlite3* db, const char* sql, std::int64_t& out, bool& gotRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    gotRow = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            gotRow = sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
            out = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
}

// quick_check walks every b-tree page, so it catches a file that lost pages or its header and
// pages that are not b-tree pages; at a few hundred keys it costs well under a millisecond. Like
// integrity_check it cannot see bytes changed inside a cell (SQLite keeps no page checksums).
Attempt checkIntegrity(KeyValueStore::Impl& s) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string verdict;
    while (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            break;
        const unsigned char* text = sqlite3_column_text(stmt, 0);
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
    const std::string why = errorText(s.db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        return fail(s, classify(rc), why);
    if (!verdict.empty())
        return fail(s, Outcome::Damaged, "integrity check: " + verdict);
    return {Outcome::Ok, false, {}};
}

// The tables as this game makes them, as sqlite_master keeps their text.
constexpr const char* kMetaTableSql =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kKvTableSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type BETWEEN 0 "
    "AND 2), value NOT NULL) WITHOUT ROWID";

// Whether the two tables are exactly as this game makes them, with no trigger on anything: a
// table rebuilt by hand without its key, or a trigger that refuses writes, makes every commit
// fail though the rows read fine.
bool schemaIsOurs(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' OR "
                           "(type = 'table' AND ((name = 'meta' AND sql IS NOT ?1) OR "
                           "(name = 'kv' AND sql IS NOT ?2)))",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(stmt, 1, kMetaTableSql, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, kKvTableSql, -1, SQLITE_STATIC);
    const bool ours = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int64(stmt, 0) == 0;
    sqlite3_finalize(stmt);
    return ours;
}

// Makes both tables this game's own again in one transaction, carrying over every row they can
// hold; the file as it was is first copied to "<file>.before-repair-...". Dropping the old tables
// drops whatever triggers hung on them.
Attempt rebuildSchema(KeyValueStore::Impl& s, std::filesystem::path& keptAs) {
    keptAs = asideName(s.file, ".before-repair-");
    sqlite3_stmt* copy = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "VACUUM INTO ?1", -1, &copy, nullptr);
    const std::string target = keptAs.string();
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(copy) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(s.db);
    }
    sqlite3_finalize(copy);
    if (rc != SQLITE_OK)
        return fail(s, classify(rc),
                    "could not keep a copy before repairing its tables: " + errorText(s.db, rc));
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
    rc = exec(s.db, sql.c_str());
    if (rc != SQLITE_OK) {
        const std::string why = errorText(s.db, rc);
        if (!sqlite3_get_autocommit(s.db))
            exec(s.db, "ROLLBACK");
        return fail(s, Outcome::Damaged,
                    "its tables are not this game's and could not be rebuilt (" + why + ")");
    }
    return {Outcome::Ok, false, {}};
}

// Reads what the file holds without writing anything: empty (a new store), this game's store,
// a newer game's store, or something else.
Attempt inspectSchema(KeyValueStore::Impl& s, bool& empty) {
    std::int64_t tables = 0, ours = 0;
    bool row = false;
    int rc = queryInt(s.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables, row);
    if (rc == SQLITE_OK)
        rc = queryInt(s.db,
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                      "('meta', 'kv')",
                      ours, row);
    if (rc != SQLITE_OK)
        return fail(s, classify(rc), errorText(s.db, rc));
    empty = tables == 0;
    if (empty)
        return {Outcome::Ok, false, {}};
    if (ours != 2)
        return fail(s, Outcome::Damaged, "the file is an SQLite database but not a progress store");

    std::int64_t version = 0;
    rc = queryInt(s.db, "SELECT value FROM meta WHERE name = 'schema_version'", version, row);
    if (rc != SQLITE_OK)
        return fail(s, classify(rc), errorText(s.db, rc));
    if (!row || version < 1)
        return fail(s, Outcome::Damaged, "the store has no valid schema version");
    if (version > kSchemaVersion)
        return fail(s, Outcome::Newer,
                    "schema version " + std::to_string(version) + " is newer than this game's " +
                        std::to_string(kSchemaVersion));
    // A later schema version migrates here, inside one transaction, from version to
    // kSchemaVersion.
    return {Outcome::Ok, false, {}};
}

Attempt createSchema(KeyValueStore::Impl& s) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kMetaTableSql + ";" + kKvTableSql +
                            ";INSERT INTO meta(name, value) VALUES ('schema_version', 1);COMMIT;";
    const int rc = exec(s.db, sql.c_str());
    if (rc != SQLITE_OK) {
        const std::string why = errorText(s.db, rc);
        if (!sqlite3_get_autocommit(s.db))
            exec(s.db, "ROLLBACK");
        return fail(s, classify(rc), why);
    }
    return {Outcome::Ok, true, {}};
}

Attempt loadRows(KeyValueStore::Impl& s) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    std::size_t skipped = 0;
    while (rc == SQLITE_OK) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        // A row edited into something the game never writes (no key, no value, a type code
        // that is not one of ours) is skipped; the rest of the store still reads.
        const bool usable = sqlite3_column_type(stmt, 0) != SQLITE_NULL &&
                            sqlite3_column_type(stmt, 1) == SQLITE_INTEGER &&
                            sqlite3_column_type(stmt, 2) != SQLITE_NULL;
        if (!usable) {
            ++skipped;
            continue;
        }
        const char* keyData = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyData ? keyData : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        Entry entry;
        switch (sqlite3_column_int64(stmt, 1)) {
        case 0: {
            const std::int64_t v = sqlite3_column_int64(stmt, 2);
            entry.type = Type::Int;
            entry.intValue = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
            break;
        }
        case 1:
            entry.type = Type::Float;
            entry.floatValue =
                std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 2)));
            break;
        case 2: {
            entry.type = Type::Text;
            const void* blob = sqlite3_column_blob(stmt, 2);
            const int bytes = sqlite3_column_bytes(stmt, 2);
            if (blob && bytes > 0)
                entry.text.assign(static_cast<const char*>(blob), static_cast<std::size_t>(bytes));
            break;
        }
        default:
            ++skipped;
            continue;
        }
        s.values.insert_or_assign(std::move(key), std::move(entry));
    }
    const std::string why = errorText(s.db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        return fail(s, classify(rc), why);
    if (skipped)
        Log::warn("store: skipped ", skipped, " rows of ", s.file.string(),
                  " that hold no value the game writes; the other rows were read");
    return {Outcome::Ok, false, {}};
}

// Whether the store now runs with a WAL.
bool useWal(KeyValueStore::Impl& s) {
#ifdef __EMSCRIPTEN__
    // In a browser page the store's files are copied whole to the browser's storage after each
    // frame's commit: a rollback journal, gone again when the commit ends, leaves only the small
    // store file to copy, where the WAL (kept at kWalBytes) would be copied whole every time.
    exec(s.db, "PRAGMA journal_mode = DELETE");
    exec(s.db, "PRAGMA synchronous = FULL");
    return false;
#endif
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    const int rc = sqlite3_prepare_v2(s.db, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode, 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(mode);
    if (journal != "wal")
        Log::info("store: ", s.file.string(), " runs in journal mode '", journal,
                  "' (WAL was refused: ", sqlite3_errmsg(s.db), ")");
    exec(s.db, "PRAGMA synchronous = FULL");
    sqlite3_wal_autocheckpoint(s.db, 0);
    return journal == "wal";
}

// The WAL stays at close (the checkpoint at close still folds it back; emptyWalForClose marks
// it empty), and a restart cuts it back to kWalBytes.
void keepWalSized(KeyValueStore::Impl& s) {
    int persist = 1;
    sqlite3_file_control(s.db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    exec(s.db, ("PRAGMA journal_size_limit = " + std::to_string(kWalBytes)).c_str());
    s.sizedWal = true;
}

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

// Opens the SQLite file into s (db, statements, rows). On failure s holds no database.
Attempt openDatabase(KeyValueStore::Impl& s, bool immutable) {
    const int flags =
        (openReadOnlyForTests || immutable ? SQLITE_OPEN_READONLY
                                           : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? immutableUri(s.file) : s.file.string();
    int rc = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = errorText(s.db, rc);
        return fail(s, classify(rc), why);
    }
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, kOpenBusyTimeoutMs);
    // Until the file has proved to be a good store, closing it must not checkpoint: that would
    // write into it and delete its -wal, and a damaged file is to be set aside as it was.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything up to the journal mode only reads.
    Attempt step = checkIntegrity(s);
    if (step.outcome != Outcome::Ok)
        return step;
    bool empty = false;
    step = inspectSchema(s, empty);
    if (step.outcome != Outcome::Ok)
        return step;

    // WAL + FULL: a commit is one write and one fsync of the WAL, durable when commit() returns.
    // No automatic checkpoints: the game folds the WAL back at scene loads (checkpoint()), never
    // in the middle of a race.
    const bool wal = !immutable && useWal(s);
    if (empty) {
        step = createSchema(s);
        if (step.outcome != Outcome::Ok)
            return step;
    } else if (!immutable && sqlite3_db_readonly(s.db, "main") == 0 && !schemaIsOurs(s.db)) {
        std::filesystem::path keptAs;
        step = rebuildSchema(s, keptAs);
        if (step.outcome != Outcome::Ok)
            return step;
        Log::warn("store: the tables of ", s.file.string(),
                  " had been changed by hand; rebuilt them with every row they held and kept "
                  "the file as it was as ",
                  keptAs.string());
    }
    step = loadRows(s);
    if (step.outcome != Outcome::Ok)
        return step;

    rc = prepare(s.db, upsertSql(1).c_str(), &s.upserts[0]);
    if (rc == SQLITE_OK)
        rc = prepare(s.db, "BEGIN IMMEDIATE", &s.begin);
    if (rc == SQLITE_OK)
        rc = prepare(s.db, "COMMIT", &s.commitTx);
    if (rc == SQLITE_OK)
        rc = prepare(s.db, "ROLLBACK", &s.rollback);
    if (rc != SQLITE_OK) {
        const std::string why = errorText(s.db, rc);
        return fail(s, classify(rc), why);
    }
    sqlite3_busy_timeout(s.db, 0);
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (wal && sqlite3_db_readonly(s.db, "main") == 0) {
        if (roomForSizedWal(s.file))
            keepWalSized(s);
        else
            exec(s.db, "PRAGMA journal_size_limit = 0"); // each restart gives the blocks back
    }
    return {Outcome::Ok, empty, {}};
}

// In a folder that this run cannot write (a read-only mount, another user's folder), SQLite still
// reads a WAL store through the -wal and -shm that an earlier run kept beside it, as a read-only
// connection. When that WAL is empty (emptied at close), the store is read as it is where no
// -wal or -shm was left, as an immutable file (see open()), so both say the same thing. A WAL
// with frames in it, left by a run that was killed, keeps the read-only connection, which sees
// them.
// Takes the lock on the store file itself (made empty when missing, which SQLite takes as a
// new store). False only when another copy holds it; a path that is no regular file, or one that
// cannot be opened, is left to the open that follows to report.
bool lockOnFile(KeyValueStore::Impl& s) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(s.file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return true;
    std::string error;
    return s.fileLock.acquire(s.file, error) != LockFile::Result::HeldElsewhere;
}

bool unwritableFolderWithEmptyWal(const KeyValueStore::Impl& s) {
    if (sqlite3_db_readonly(s.db, "main") != 1)
        return false;
    const std::filesystem::path folder = s.file.has_parent_path() ? s.file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK) == 0)
        return false;
    unsigned char header[4] = {}; // a short read leaves zeros: no header
    sqlite3_file* wal = walFile(s.db);
    if (wal)
        wal->pMethods->xRead(wal, header, sizeof header, 0);
    const std::uint32_t magic = std::uint32_t{header[0]} << 24 | std::uint32_t{header[1]} << 16 |
                                std::uint32_t{header[2]} << 8 | header[3];
    return (magic & 0xfffffffeu) != 0x377f0682u; // the two magic numbers of a WAL header
}

// A WAL that was made for another file than the one beside it now (a backup put back after a
// crash) goes aside, and its -shm with it, so that SQLite never lays its frames over this file.
void setAsideForeignJournal(const std::filesystem::path& file) {
    const std::filesystem::path wal = withSuffix(file, "-wal");
    if (!pathExists(wal) || JournalBinding::belongsTo(file, wal))
        return;
    const std::filesystem::path aside = asideName(file, ".stale-journal-");
    std::error_code ec;
    std::filesystem::rename(wal, aside, ec);
    if (ec) {
        Log::warn("store: the journal ", wal.string(), " was not made for ", file.string(),
                  " and could not be set aside (", ec.message(), ")");
        return;
    }
    std::filesystem::remove(withSuffix(file, "-shm"), ec); // its index, of no use without it
    Log::warn("store: the journal beside ", file.string(),
              " was made for another copy of the file (one put back in its place?); kept it "
              "aside as ",
              aside.string(), " and opened the file as it is");
}

// Renames the damaged file and its -wal/-shm companions to one free "<file>.damaged-..." name.
// Returns the new name of the main file, or an empty path when the main file could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path aside = asideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (pathExists(from)) {
            std::filesystem::rename(from, withSuffix(aside, companion), ec);
            if (ec)
                Log::warn("store: could not move ", from.string(), " aside: ", ec.message());
        }
    }
    return aside;
}

} // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

KeyValueStore::~KeyValueStore() {
    // The game commits at the end of every frame, so this is the last frame's writes at quit (or
    // whatever a failing disk still holds back; a last attempt costs nothing).
    if (impl && impl->db)
        impl->commit();
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::make_unique<Impl>()));
}

KeyValueStore::OpenResult KeyValueStore::open(const std::filesystem::path& file) {
    OpenResult result;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    // why for the log, plain for the player's notice.
    auto memoryOnly = [&](std::string_view why, std::string plain) {
        Log::warn("store: cannot use ", file.string(), ": ", why,
                  "; progress is kept in memory for this run only");
        impl->problem = std::move(plain);
        result.store.reset(new KeyValueStore(std::move(impl)));
        result.status = OpenStatus::Failed;
        return std::move(result);
    };

    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return memoryOnly("cannot create its folder (" + ec.message() + ")",
                          "the folder " + file.parent_path().string() + " cannot be made");

    // Through a link the store is the file it leads to: its journal and lock sit beside that.
    impl->file = resolvedPath(file);
    // What SQLite would only call "unable to open" or "disk I/O error", said so that the
    // player can act on it.
    if (const std::string problem = unusablePath(impl->file); !problem.empty()) {
        Log::warn("store: the progress store ", file.string(), " ", problem,
                  "; progress is kept in memory for this run only");
        impl->problem = "the progress store " + file.string() + " " + problem;
        result.store.reset(new KeyValueStore(std::move(impl)));
        result.status = OpenStatus::Failed;
        return result;
    }
    std::string lockError;
    LockFile::Result locked = impl->lock.acquire(withSuffix(impl->file, ".lock"), lockError);
    if (locked != LockFile::Result::HeldElsewhere && !lockOnFile(*impl))
        locked = LockFile::Result::HeldElsewhere;
    switch (locked) {
    case LockFile::Result::Locked:
        break;
    case LockFile::Result::HeldElsewhere:
        Log::warn("store: ", file.string(), " is in use by another copy of the game");
        result.status = OpenStatus::AlreadyRunning;
        return result;
    case LockFile::Result::Unavailable:
        // No way to keep another copy out, so this run must not move the file aside either. In
        // a folder nobody here can write, no other copy can write the store either, and the
        // store's own line (read-only, or unusable) is the one that tells what happened.
        if (impl->lock.refusedByFolder)
            Log::info("store: cannot lock ", file.string(), ".lock (", lockError,
                      "); opening the store without the lock");
        else
            Log::warn("store: cannot lock ", file.string(), ".lock (", lockError,
                      "); opening the store without the lock");
        break;
    }

    if (impl->lock.held() || impl->fileLock.held())
        setAsideForeignJournal(impl->file);
    Attempt attempt = openDatabase(*impl, false);
    if (attempt.outcome == Outcome::Ok && unwritableFolderWithEmptyWal(*impl))
        attempt = fail(*impl, Outcome::CannotWrite, "its folder cannot be written");
    // SQLite cannot make the -shm beside a WAL store in a folder it cannot write (a read-only
    // mount, another user's folder) or on a full disk, and then refuses even to read it. The
    // player's progress is still there, so read the file as immutable and play on from memory
    // with its rows. (Such a read does not see a journal left by a crash; its frames stay in the
    // -wal for the next run that can write.)
    if (attempt.outcome == Outcome::CannotWrite &&
        std::filesystem::is_regular_file(impl->file, ec)) {
        const std::string why = attempt.reason;
        const std::string plain =
            diskIsFull(impl->file)
                ? std::string("the disk is full")
                : "the folder " + impl->file.parent_path().string() + " is read-only";
        if (openDatabase(*impl, true).outcome != Outcome::Ok)
            return memoryOnly(why, plain);
        impl->closeDatabase(); // the rows stay; nothing is queued for a disk that refuses
        impl->problem = plain;
        Log::warn("store: cannot write to ", file.string(), " (", why,
                  "); the progress in it was read and is kept in memory for this run only");
        result.store.reset(new KeyValueStore(std::move(impl)));
        result.status = OpenStatus::Failed; // from memory, as Failed says, with the file's rows
        return result;
    }
    // Only a regular file that this copy holds the lock for is ever moved.
    if (attempt.outcome == Outcome::Damaged && impl->lock.held() &&
        std::filesystem::is_regular_file(impl->file, ec)) {
        std::string moveError;
        const std::filesystem::path aside = moveAside(impl->file, moveError);
        if (aside.empty())
            return memoryOnly("it is damaged (" + attempt.reason +
                                  ") and could not be moved aside (" + moveError + ")",
                              "the progress store is damaged");
        Log::warn("store: ", file.string(), " was damaged (", attempt.reason, "); moved it to ",
                  aside.string(), " and started a new store");
        result.movedAsideTo = aside;
        impl->note = "the progress store was damaged; it was kept aside as " +
                     aside.filename().string() + " and a new one started";
        impl->fileLock.release(); // it held the file that went aside
        if (!lockOnFile(*impl))
            return memoryOnly("another copy of the game took the new store",
                              "another copy of the game is running");
        attempt = openDatabase(*impl, false);
        if (attempt.outcome != Outcome::Ok)
            return memoryOnly("the new store could not be made (" + attempt.reason + ")",
                              "a new progress store could not be made");
        result.status = OpenStatus::Recovered;
    } else if (attempt.outcome == Outcome::Damaged) {
        return memoryOnly("it is damaged (" + attempt.reason + ")",
                          "the progress store is damaged");
    } else if (attempt.outcome == Outcome::Newer) {
        return memoryOnly(attempt.reason, "the progress store was made by a newer Ramp Rush");
    } else if (attempt.outcome != Outcome::Ok) {
        return memoryOnly(attempt.reason, "the progress store cannot be opened");
    } else {
        result.status = attempt.created ? OpenStatus::Created : OpenStatus::Opened;
    }
    result.store.reset(new KeyValueStore(std::move(impl)));
    return result;
}

std::int32_t KeyValueStore::getInt(std::string_view key) const {
    const Entry* entry = impl->find(key);
    if (!entry)
        return 0;
    switch (entry->type) {
    case Type::Int:
        return entry->intValue;
    case Type::Float:
        return ceilToInt(entry->floatValue);
    case Type::Text:
        impl->mismatch(key, "getInt", entry->type, "0");
        break;
    }
    return 0;
}

float KeyValueStore::getFloat(std::string_view key) const {
    const Entry* entry = impl->find(key);
    if (!entry)
        return 0.0f;
    if (entry->type == Type::Float)
        return entry->floatValue;
    impl->mismatch(key, "getFloat", entry->type, "0.0");
    return 0.0f;
}

std::string KeyValueStore::getText(std::string_view key) const {
    const Entry* entry = impl->find(key);
    if (!entry)
        return {};
    if (entry->type == Type::Text)
        return entry->text;
    impl->mismatch(key, "getText", entry->type, "the empty text");
    return {};
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return impl->find(key) != nullptr;
}

bool KeyValueStore::typeOf(std::string_view key, Type& out) const {
    const Entry* entry = impl->find(key);
    if (!entry)
        return false;
    out = entry->type;
    return true;
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value) {
    impl->write(key, Type::Int, value, 0.0f, {});
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    impl->write(key, Type::Float, 0, value, {});
}

void KeyValueStore::setText(std::string_view key, std::string_view value) {
    impl->write(key, Type::Text, 0, 0.0f, value);
}

bool KeyValueStore::commit() {
    return impl->db ? impl->commit() : true;
}

void KeyValueStore::checkpoint() {
    // A read-only store has nothing of its own to fold back, and SQLite would refuse.
    if (!impl->db || sqlite3_db_readonly(impl->db, "main") == 1)
        return;
    impl->checkpoint();
}

std::size_t KeyValueStore::pendingWrites() const {
    return impl->queue.size();
}

std::size_t KeyValueStore::size() const {
    return impl->values.size();
}

const std::filesystem::path& KeyValueStore::path() const {
    return impl->file;
}

const std::string& KeyValueStore::savingProblem() const {
    return impl->problem;
}

const std::string& KeyValueStore::openNote() const {
    return impl->note;
}

const char* KeyValueStore::typeName(Type type) {
    switch (type) {
    case Type::Int:
        return "an int";
    case Type::Float:
        return "a float";
    case Type::Text:
        return "a text";
    }
    return "a value";
}

} // namespace rr
