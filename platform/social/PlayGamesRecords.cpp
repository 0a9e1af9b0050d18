/*
 * Keeps the sign-in flag, best scores and achievement progress in memory and mirrors each accepted
 * change to a small SQLite file. Opening goes through attach, which sets up the connection, makes
 * the tables and loads their rows. A damaged file is renamed and the open tried once more; if no
 * file can be used, the object runs on its maps alone. Reads are answered from memory, not from
 * the file. A setter changes memory first and writes afterwards, and only while db is set, so a
 * failed write costs persistence but not the value for this run.
 */
#include "platform/social/PlayGamesRecords.h"

#include "platform/app/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <system_error>

// File format (schema version 1):
//   meta(name TEXT PRIMARY KEY, value)                   ('schema_version', 1)
//   account(slot INTEGER PRIMARY KEY, signed_in INTEGER)  one row, slot 1
//   scores(leaderboard TEXT PRIMARY KEY, best INTEGER)
//   achievements(id TEXT PRIMARY KEY, progress REAL)

namespace rr {

namespace {

// load refuses a file whose stored version differs. The 1 inserted by kSchema has to change
// together with this, or a freshly made file would be refused.
constexpr int kSchemaVersion = 1;

const char* const kSchema = "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value);"
                            "CREATE TABLE IF NOT EXISTS account(slot INTEGER PRIMARY KEY, "
                            "signed_in INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT PRIMARY KEY, "
                            "best INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, "
                            "progress REAL NOT NULL);"
                            "INSERT OR IGNORE INTO meta(name, value) VALUES('schema_version', 1);";

// A prepared statement that finalizes itself.
class Statement {
  public:
    // A failed prepare leaves stmt null, which callers test before they bind. Finalizing null does
    // nothing, so the destructor needs no test.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt != nullptr; }
    sqlite3_stmt* get() const { return stmt; }
    void bindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    bool runToEnd() { return stmt && sqlite3_step(stmt) == SQLITE_DONE; }

  private:
    sqlite3_stmt* stmt = nullptr;
};

// The length comes from SQLite, not from a terminator, so embedded NULs survive. A NULL or
// zero-length value arrives as a null pointer and becomes an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Tries names until one is free: for "play.db" first "play.db.damaged", then "play.db.damaged-2",
// "play.db.damaged-3" and so on.
std::filesystem::path asideName(const std::filesystem::path& file) {
    for (int counter = 1;; ++counter) {
        std::filesystem::path candidate = file;
        candidate += ".damaged";
        if (counter > 1)
            candidate += "-" + std::to_string(counter);
        std::error_code ec;
        // symlink_status looks at the link itself, so a link that leads nowhere still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

} // namespace

std::unique_ptr<PlayGamesRecords> PlayGamesRecords::inMemory() {
    return std::unique_ptr<PlayGamesRecords>(new PlayGamesRecords());
}

std::unique_ptr<PlayGamesRecords> PlayGamesRecords::open(const std::filesystem::path& file) {
    std::unique_ptr<PlayGamesRecords> records(new PlayGamesRecords());
    Attach result = records->attach(file);
    if (result == Attach::Damaged) {
        // Keep the damaged file for whoever wants to look at it, and start anew.
        std::error_code ec;
        // attach has closed its connection before it reports damage, so the file is no longer open
        // here when it is renamed.
        const std::filesystem::path aside = asideName(file);
        std::filesystem::rename(file, aside, ec);
        if (!ec) {
            Log::warn("play games: the records file was damaged; kept as ", aside.string(),
                      " and started anew");
            records = std::unique_ptr<PlayGamesRecords>(new PlayGamesRecords());
            result = records->attach(file);
        }
    }
    if (result == Attach::Opened)
        return records;
    // Reached when the first attach found the file unavailable, when the rename failed, or when
    // the second attach failed too.
    Log::warn("play games: cannot keep records in ", file.string(),
              "; scores and achievements last for this run only");
    return inMemory();
}

PlayGamesRecords::~PlayGamesRecords() {
    if (db)
        sqlite3_close(db);
}

// On success db stays open for the later writes. On failure db is null again and the flag and maps
// are empty, so rows read before the error do not linger.
PlayGamesRecords::Attach PlayGamesRecords::attach(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    const int opened =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened == SQLITE_OK) {
        sqlite3_busy_timeout(db, 500);
        if (execute("PRAGMA synchronous=FULL") && createSchema() && load())
            return Attach::Opened;
    }
    // The error code must be read before the close, which ends the handle. The mask drops SQLite's
    // extended part: 267, a special kind of SQLITE_CORRUPT, becomes plain 11.
    const int primary = (db ? sqlite3_errcode(db) : opened) & 0xff;
    sqlite3_close(db);
    db = nullptr;
    account = false;
    scores.clear();
    achievements.clear();
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Attach::Damaged
                                                                 : Attach::Unavailable;
}

// One transaction for the whole schema: each statement on its own would be a transaction of
// its own, a handful of disk syncs each, all of them on a first run's way to its first picture.
// A file that has the tables already writes nothing.
bool PlayGamesRecords::createSchema() {
    if (!execute("BEGIN"))
        return false;
    if (execute(kSchema) && execute("COMMIT"))
        return true;
    execute("ROLLBACK");
    return false;
}

bool PlayGamesRecords::execute(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Checks the version before it reads the other tables, so rows of an unknown format are not
// interpreted. False makes attach give the file up.
bool PlayGamesRecords::load() {
    Statement version(db, "SELECT value FROM meta WHERE name = 'schema_version'");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW)
        return false;
    if (sqlite3_column_int(version.get(), 0) != kSchemaVersion) {
        // Written by another version of the game: leave it alone.
        Log::warn("play games: the records file has an unknown format");
        return false;
    }
    Statement acc(db, "SELECT signed_in FROM account WHERE slot = 1");
    if (!acc)
        return false;
    // A new file has no account row yet; the flag then keeps its default, signed out.
    if (sqlite3_step(acc.get()) == SQLITE_ROW)
        account = sqlite3_column_int(acc.get(), 0) != 0;
    Statement sc(db, "SELECT leaderboard, best FROM scores");
    if (!sc)
        return false;
    while (sqlite3_step(sc.get()) == SQLITE_ROW)
        scores[columnText(sc.get(), 0)] = sqlite3_column_int64(sc.get(), 1);
    Statement ach(db, "SELECT id, progress FROM achievements");
    if (!ach)
        return false;
    int rc;
    while ((rc = sqlite3_step(ach.get())) == SQLITE_ROW)
        achievements[columnText(ach.get(), 0)] = sqlite3_column_double(ach.get(), 1);
    // The loop also stops on an error, so only SQLITE_DONE proves that the achievements were read
    // to their end.
    return rc == SQLITE_DONE;
}

// Logs the first failure only, since failureLogged is not reset. Needs an open db for the error
// text, which is why callers test db first.
void PlayGamesRecords::writeFailed(const char* what) {
    if (failureLogged)
        return;
    failureLogged = true;
    Log::warn("play games: could not write ", what, " (", sqlite3_errmsg(db),
              "); it is kept for this run");
}

void PlayGamesRecords::setSignedIn(bool on) {
    if (account == on)
        return;
    // Must come before the write: writeAccount takes the value from this field.
    account = on;
    if (db && !writeAccount())
        writeFailed("the sign-in");
}

bool PlayGamesRecords::writeAccount() {
    Statement st(db, "INSERT INTO account(slot, signed_in) VALUES(1, ?1) "
                     "ON CONFLICT(slot) DO UPDATE SET signed_in = excluded.signed_in");
    if (!st)
        return false;
    sqlite3_bind_int(st.get(), 1, account ? 1 : 0);
    return st.runToEnd();
}

std::optional<std::int64_t> PlayGamesRecords::bestScore(std::string_view leaderboardId) const {
    const auto it = scores.find(leaderboardId);
    if (it == scores.end())
        return std::nullopt;
    return it->second;
}

// A tie is not a new best: with 120 stored, 120 returns false and 150 is kept. The first score of
// a leaderboard is accepted whatever its value, negative ones included. True speaks of the best in
// memory, even if the write failed.
bool PlayGamesRecords::submitScore(std::string_view leaderboardId, std::int64_t score) {
    const auto it = scores.find(leaderboardId);
    if (it != scores.end() && it->second >= score)
        return false;
    const std::string id(leaderboardId);
    scores[id] = score;
    if (db && !writeScore(id, score))
        writeFailed("a score");
    return true;
}

// Overwrites the stored row without comparing; submitScore has already decided that the score is
// higher.
bool PlayGamesRecords::writeScore(const std::string& id, std::int64_t score) {
    Statement st(db, "INSERT INTO scores(leaderboard, best) VALUES(?1, ?2) "
                     "ON CONFLICT(leaderboard) DO UPDATE SET best = excluded.best");
    if (!st)
        return false;
    st.bindText(1, id);
    sqlite3_bind_int64(st.get(), 2, score);
    return st.runToEnd();
}

double PlayGamesRecords::progress(std::string_view achievementId) const {
    const auto it = achievements.find(achievementId);
    return it == achievements.end() ? 0.0 : it->second;
}

bool PlayGamesRecords::reportProgress(std::string_view achievementId, double percent) {
    if (std::isnan(percent))
        return false;
    // With 40 stored, a report of 30 leaves 40, while 250 is clamped to 100 and stored. An unknown
    // achievement counts as 0, so a first report of 0 or less stores nothing.
    const double clamped = std::clamp(percent, 0.0, 100.0);
    if (clamped <= progress(achievementId))
        return true; // progress never goes back; a repeat report is fine
    const std::string id(achievementId);
    achievements[id] = clamped;
    if (db && !writeProgress(id, clamped))
        writeFailed("an achievement");
    return true;
}

// The percent must not be NaN: SQLite binds that as NULL, which the column's NOT NULL refuses.
// reportProgress filters it out beforehand.
bool PlayGamesRecords::writeProgress(const std::string& id, double percent) {
    Statement st(db, "INSERT INTO achievements(id, progress) VALUES(?1, ?2) "
                     "ON CONFLICT(id) DO UPDATE SET progress = excluded.progress");
    if (!st)
        return false;
    st.bindText(1, id);
    sqlite3_bind_double(st.get(), 2, percent);
    return st.runToEnd();
}

} // namespace rr
