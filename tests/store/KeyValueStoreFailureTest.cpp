#include "tests/store/StoreTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <regex>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace rr::storetest {
namespace {

using Status = KeyValueStore::OpenStatus;

// The fixed seed makes the bytes the same on every run, so a failure can be repeated. Different
// seeds give the tests different garbage to tell apart.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// A store file with enough rows to span many pages, checkpointed into the main file and closed.
void makeStoreWithManyRows(const fs::path& file, int rows) {
    auto store = openOk(file);
    // 600 rows, as the callers ask for, hold 120,000 bytes of text before keys and page overhead,
    // which is what takes the file past 30 pages of 4096 bytes.
    for (int n = 0; n < rows; ++n)
        store->setText("row" + std::to_string(n),
                       std::string(200, static_cast<char>('a' + n % 26)));
    ASSERT_TRUE(store->commit());
}

// Lowers this process's file size limit (RLIMIT_FSIZE) for the life of the object. A write
// that would grow a file past it fails with EFBIG, which SQLite reports as it reports a full
// disk. Unlike permission bits, the limit holds for root too, so the tests get a real failed
// write from the kernel. SIGXFSZ is ignored meanwhile so the write fails instead of killing us.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The signal must be ignored before the limit drops, and the destructor undoes the two in
        // reverse order. Otherwise a write between the steps could kill the process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        // Only the soft limit changes. The hard limit stays, so a process without privileges can
        // raise the soft one again in the destructor.
        lowered.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the limit and the handler a second time, and the first to be destroyed
    // would end the limit early.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};

// What another copy of the game holds while it runs: the flock on "<file>.lock".
class ForeignLock {
  public:
    explicit ForeignLock(const fs::path& lockFile) {
        // flock belongs to the open file description, not to the process. This separate open
        // therefore conflicts with the store's own open of the same lock file, even though both
        // are in one test process.
        fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        // LOCK_NB makes a lock that is already taken fail the test at once instead of hanging it.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the one descriptor releases the lock; the lock file itself stays in the folder.
    ~ForeignLock() { ::close(fd); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

  private:
    int fd = -1;
};

// ---- a failed commit ----

TEST(KeyValueStoreFailure, AFailedCommitLandsNothingAndIsRetried) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log(LogLevel::Info);
    auto store = openOk(file);
    store->setInt("earn", 1000);
    ASSERT_TRUE(store->commit());
    // Folds earn = 1000 into the main file, giving the failed commit a known saved state to leave
    // untouched.
    store->checkpoint();

    // One frame: a purchase (coins taken, car unlocked) plus enough other writes that the
    // transaction reaches far past the limit and fails part-way through (the limit refuses a
    // write past it even inside the file, so the WAL's own size does not let this one in).
    store->setInt("earn", 400);
    store->setInt("UnlockVehical3", 1);
    for (int n = 0; n < 300; ++n)
        store->setText("big" + std::to_string(n), std::string(4000, 'z'));
    {
        // The 300 texts alone come to 1,200,000 bytes against a limit of 65,536. The inner scope
        // ends before the retry below, which needs the old limit back.
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(store->commit());
    }
    // 300 texts, earn and UnlockVehical3: the failed commit drops nothing from the queue.
    EXPECT_EQ(store->pendingWrites(), 302u);
    EXPECT_EQ(store->getInt("earn"), 400) << "the value stays in memory for this run";

    {
        // A separate connection sees only committed data, so it shows whether the purchase was
        // split. Coins taken without the car, or the car without the payment, would both be
        // visible here.
        RawDb reader(file, SQLITE_OPEN_READONLY);
        EXPECT_EQ(reader.intRow("earn"), 1000) << "part of the frame reached the file";
        EXPECT_FALSE(reader.intRow("UnlockVehical3").has_value());
        EXPECT_EQ(reader.scalar("SELECT count(*) FROM kv WHERE key LIKE 'big%'"), 0);
    }
    EXPECT_EQ(log.count(LogLevel::Warn, "could not write 302 changes"), 1);

    EXPECT_TRUE(store->commit()); // the next frame retries and succeeds
    EXPECT_EQ(store->pendingWrites(), 0u);
    // The success after a failure is logged once, so the log shows where the trouble ended.
    EXPECT_EQ(log.count(LogLevel::Info, "again"), 1);
    RawDb reader(file, SQLITE_OPEN_READONLY);
    EXPECT_EQ(reader.intRow("earn"), 400);
    EXPECT_EQ(reader.intRow("UnlockVehical3"), 1);
    EXPECT_EQ(reader.scalar("SELECT count(*) FROM kv WHERE key LIKE 'big%'"), 300);
}

TEST(KeyValueStoreFailure, AFullDiskIsLoggedOncePerStreak) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log(LogLevel::Info);
    auto store = openOk(file);
    store->setInt("frame", 0);
    ASSERT_TRUE(store->commit());
    store->checkpoint();
    {
        // With a limit of 0 a write to a regular file is refused at any offset, so none of the ten
        // commits can succeed.
        FileSizeLimit limit(0);
        for (int frame = 1; frame <= 10; ++frame) {
            store->setInt("frame", frame);
            store->setInt("key" + std::to_string(frame), frame);
            EXPECT_FALSE(store->commit());
        }
    }
    // "frame" is overwritten ten times but queued once, and key1 to key10 add ten more.
    EXPECT_EQ(store->pendingWrites(), 11u);
    // Ten failed commits in a row share one warning; a game that retries each frame would
    // otherwise flood the log.
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(log.count(LogLevel::Info, "again after 10 failed commits"), 1);

    store->checkpoint();
    {
        FileSizeLimit limit(0);
        store->setInt("frame", 11);
        EXPECT_FALSE(store->commit());
    }
    EXPECT_EQ(log.count(LogLevel::Warn), 2) << "a new streak is logged again";
    // The limit must be lifted before this point, because the destructor's commit is what puts
    // frame 11 on disk.
    store.reset(); // the destructor's last attempt, with room again, saves frame 11
    EXPECT_EQ(openOk(file)->getInt("frame"), 11);
}

// A disk with room for the store but not for a journal that keeps growing: a commit that finds
// no room folds the journal back into the file and lands after all, frame after frame.
TEST(KeyValueStoreFailure, ACommitThatFindsTheDiskFullFoldsTheJournalBackAndLands) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log(LogLevel::Info);
    auto store = openOk(file);
    store->setInt("frame", 0);
    ASSERT_TRUE(store->commit());
    store->checkpoint();
    {
        FileSizeLimit limit(64 * 1024); // some fifteen one-page commits of journal
        for (int frame = 1; frame <= 100; ++frame) {
            store->setInt("frame", frame);
            store->setText("paint", std::string(1000, static_cast<char>('a' + frame % 26)));
            EXPECT_TRUE(store->commit()) << "frame " << frame;
        }
    }
    EXPECT_EQ(log.count(LogLevel::Warn), 0);
    store.reset();
    EXPECT_EQ(openOk(file)->getInt("frame"), 100);
}

TEST(KeyValueStoreFailure, AReadOnlyStoreKeepsWritesInMemory) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("earn", 100);
        store->setFloat("Sound", 1.0f);
    }
    const std::string before = readBytes(file);

    LogCapture log(LogLevel::Info);
    KeyValueStore::OpenResult result = KeyValueStore::open(file, {.readOnly = true});
    ASSERT_NE(result.store, nullptr);
    EXPECT_EQ(result.status, Status::Opened);
    KeyValueStore& store = *result.store;
    EXPECT_EQ(store.getInt("earn"), 100) << "a read-only store still loads";

    for (int frame = 0; frame < 30; ++frame) {
        store.setInt("earn", 200 + frame);
        EXPECT_FALSE(store.commit());
    }
    EXPECT_EQ(store.getInt("earn"), 229);
    EXPECT_EQ(store.pendingWrites(), 1u);
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    EXPECT_EQ(log.count(LogLevel::Warn, "readonly"), 1) << log.lines.back().second;
    result.store.reset();

    EXPECT_TRUE(sameBytes(readBytes(file), before));
    EXPECT_EQ(openOk(file)->getInt("earn"), 100) << "writes of a read-only run are not saved";
}

TEST(KeyValueStoreFailure, AStoreLockedBySqliteAtCommitIsRetriedNotDamaged) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log(LogLevel::Info);
    auto store = openOk(file);
    RawDb other(file);
    // IMMEDIATE takes the write lock at once, without waiting for a first write. The store can
    // still queue changes but can't commit them until the other connection ends its transaction.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // another program's write transaction
    store->setInt("earn", 5);
    EXPECT_FALSE(store->commit());
    EXPECT_FALSE(store->commit());
    EXPECT_EQ(store->pendingWrites(), 1u);
    // Both refused commits belong to one streak, so the reason is logged once.
    EXPECT_EQ(log.count(LogLevel::Warn, "locked"), 1);
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(other.intRow("earn"), 5);
    // A lock is a passing state, so it must not send the file down the path for damaged ones.
    EXPECT_TRUE(namesStartingWith(dir.path(), "progress.db.damaged").empty());
}

// ---- open: another copy of the game, a busy file, an unusable place ----

TEST(KeyValueStoreFailure, ASecondCopyGetsAlreadyRunningAndTouchesNothing) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    auto first = openOk(file);
    first->setInt("earn", 300);
    ASSERT_TRUE(first->commit());
    first->setInt("earn", 301); // pending in the first copy
    // The snapshot is taken while 301 exists only in the first copy's memory, so a second copy
    // that wrote or flushed something would change the files.
    const auto before = dir.snapshot();

    LogCapture log;
    KeyValueStore::OpenResult second = KeyValueStore::open(file);
    EXPECT_EQ(second.status, Status::AlreadyRunning);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_TRUE(second.movedAsideTo.empty());
    EXPECT_TRUE(sameFiles(dir.snapshot(), before));
    EXPECT_EQ(log.count(LogLevel::Warn, "another copy"), 1);

    // Closing the first copy commits the pending 301 and gives up its lock, which is why the next
    // open succeeds and reads 301, not 300.
    first.reset();
    Status status{};
    EXPECT_EQ(openOk(file, &status)->getInt("earn"), 301);
    EXPECT_EQ(status, Status::Opened);
}

// The same store reached by another name: a link to the file, a hard link, a linked folder.
struct OtherName {
    const char* name;
    void (*make)(const fs::path& dir); // makes dir / "other" / "progress.db" reach the store
};

void PrintTo(const OtherName& other, std::ostream* out) {
    *out << other.name;
}

class StoreByOtherName : public ::testing::TestWithParam<OtherName> {};

TEST_P(StoreByOtherName, IsHeldByTheFirstCopy) {
    TempDir dir;
    const fs::path file = dir / "real" / "progress.db";
    auto first = openOk(file);
    first->setInt("earn", 300);
    ASSERT_TRUE(first->commit());
    GetParam().make(dir.path());

    LogCapture log;
    KeyValueStore::OpenResult second = KeyValueStore::open(dir / "other" / "progress.db");
    EXPECT_EQ(second.status, Status::AlreadyRunning);
    EXPECT_EQ(second.store, nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, "another copy"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFailure, StoreByOtherName,
    ::testing::Values(OtherName{"Symlink",
                                [](const fs::path& dir) {
                                    fs::create_directories(dir / "other");
                                    fs::create_symlink(dir / "real" / "progress.db",
                                                       dir / "other" / "progress.db");
                                }},
                      OtherName{"HardLink",
                                [](const fs::path& dir) {
                                    fs::create_directories(dir / "other");
                                    fs::create_hard_link(dir / "real" / "progress.db",
                                                         dir / "other" / "progress.db");
                                }},
                      OtherName{"LinkedFolder",
                                [](const fs::path& dir) {
                                    fs::create_directory_symlink(dir / "real", dir / "other");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreFailure, ALockedDamagedFileIsNeverMoved) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // These bytes are no database, and without the lock they would be moved aside. The expected
    // AlreadyRunning shows that the lock is decided before the content is judged.
    writeBytes(file, randomBytes(8192, 1));
    ForeignLock lock(dir / "progress.db.lock");
    // Taken after ForeignLock has created the lock file, so that file is part of the comparison.
    const auto before = dir.snapshot();
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    EXPECT_EQ(result.status, Status::AlreadyRunning);
    EXPECT_EQ(result.store, nullptr);
    EXPECT_TRUE(sameFiles(dir.snapshot(), before));
}

TEST(KeyValueStoreFailure, AFileBusyInSqliteIsNotDamaged) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("earn", 77);
    }
    // Another program (say a backup tool) holds SQLite's exclusive lock on the file.
    RawDb other(file);
    // Exclusive locking mode keeps other connections from even reading the file. The flock on the
    // ".lock" file is free, though, so open gets past the check for a second copy and fails later,
    // in SQLite.
    ASSERT_EQ(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "UPDATE kv SET value = 78 WHERE key = 'earn'"),
              SQLITE_OK);
    const auto before = dir.snapshot();

    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    EXPECT_EQ(result.status, Status::Failed);
    ASSERT_NE(result.store, nullptr) << "only AlreadyRunning gives no store";
    EXPECT_TRUE(result.movedAsideTo.empty());
    EXPECT_TRUE(sameFiles(dir.snapshot(), before));
    EXPECT_EQ(log.count(LogLevel::Warn, "locked"), 1);
    // The game goes on from memory.
    result.store->setInt("earn", 1);
    EXPECT_EQ(result.store->getInt("earn"), 1);
    // The fallback store has no file behind it, so a commit has nothing to write and succeeds,
    // even while the other program still holds its lock.
    EXPECT_TRUE(result.store->commit());
    result.store.reset();

    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
}

TEST(KeyValueStoreFailure, AnUnusablePlaceRunsFromMemory) {
    TempDir dir;
    writeBytes(dir / "notAFolder", "x");
    fs::create_directories(dir / "aFolder.db");
    ASSERT_EQ(::mkfifo((dir / "aFifo.db").c_str(), 0644), 0);
    // The line says what the player can act on, not SQLite's "unable to open database file".
    const std::pair<fs::path, const char*> places[] = {
        {dir / "notAFolder" / "progress.db", "cannot create its folder"},
        {dir / "aFolder.db", "is a directory"},
        {dir / "aFifo.db", "is not a regular file"},
    };
    for (const auto& [file, said] : places) {
        LogCapture log;
        KeyValueStore::OpenResult result = KeyValueStore::open(file);
        EXPECT_EQ(result.status, Status::Failed) << file;
        ASSERT_NE(result.store, nullptr);
        EXPECT_TRUE(result.movedAsideTo.empty());
        result.store->setInt("earn", 9);
        EXPECT_EQ(result.store->getInt("earn"), 9);
        EXPECT_EQ(result.store->pendingWrites(), 0u);
        EXPECT_TRUE(result.store->commit());
        EXPECT_EQ(log.count(LogLevel::Warn, "in memory"), 1);
        EXPECT_EQ(log.count(LogLevel::Warn, said), 1) << file;
    }
    EXPECT_EQ(readBytes(dir / "notAFolder"), "x");
    EXPECT_TRUE(fs::is_directory(dir / "aFolder.db"));
    EXPECT_TRUE(namesStartingWith(dir.path(), "aFolder.db.damaged").empty());
}

TEST(KeyValueStoreFailure, AStoreOfANewerGameIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("earn", 1);
    }
    {
        RawDb raw(file);
        // A fresh store records version 1, so 2 stands for a layout this code does not know.
        ASSERT_EQ(raw.exec("UPDATE meta SET value = 2 WHERE name = 'schema_version'"), SQLITE_OK);
    }
    const std::string before = readBytes(file);
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    EXPECT_EQ(result.status, Status::Failed);
    ASSERT_NE(result.store, nullptr);
    // The value saved above is not loaded: the game runs from an empty memory store, and closing
    // that must not write over the newer file.
    EXPECT_EQ(result.store->size(), 0u);
    result.store.reset();
    EXPECT_TRUE(sameBytes(readBytes(file), before));
    EXPECT_TRUE(namesStartingWith(dir.path(), "progress.db.damaged").empty());
}

// ---- a damaged file ----

void expectRecovered(const TempDir& dir, const fs::path& file, const std::string& damagedBytes,
                     const LogCapture& log, const KeyValueStore::OpenResult& result) {
    // Shared checks for an open that found damage. The caller's capture must begin after any other
    // logging, since exactly one warning is allowed, and damagedBytes must be the file as it was
    // just before the open.
    EXPECT_EQ(result.status, Status::Recovered);
    ASSERT_NE(result.store, nullptr);
    const fs::path aside = result.movedAsideTo;
    EXPECT_EQ(aside.parent_path(), dir.path());
    // The name carries eight digits, six digits and, if needed, a number after another dash that
    // keeps two copies apart.
    EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                 std::regex(R"(progress\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
        << aside;
    EXPECT_TRUE(sameBytes(readBytes(aside), damagedBytes)) << "the old file is kept as it was";
    EXPECT_EQ(log.count(LogLevel::Warn, aside.string()), 1);
    EXPECT_EQ(log.countAtLeast(LogLevel::Warn), 1);
    // The new store starts empty and works.
    EXPECT_EQ(result.store->size(), 0u);
    // This value is left in the new store; a caller may close it and expect 50 after reopening.
    result.store->setInt("earn", 50);
    EXPECT_TRUE(result.store->commit());
    RawDb reader(file, SQLITE_OPEN_READONLY);
    EXPECT_EQ(reader.intRow("earn"), 50);
}

TEST(KeyValueStoreFailure, AFileThatIsNotADatabaseIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const std::string garbage = randomBytes(10000, 7);
    writeBytes(file, garbage);
    // A WAL belongs to the database beside it. Left in place it would sit next to the new store,
    // so it has to move together with the file and take the same new name plus "-wal".
    writeBytes(dir / "progress.db-wal", "stale wal");
    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    expectRecovered(dir, file, garbage, log, result);
    EXPECT_EQ(readBytes(fs::path(result.movedAsideTo.string() + "-wal")), "stale wal");
    result.store.reset();
    Status status{};
    EXPECT_EQ(openOk(file, &status)->getInt("earn"), 50);
    EXPECT_EQ(status, Status::Opened);
}

TEST(KeyValueStoreFailure, ATextFileIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // 17 bytes, shorter than SQLite's 100-byte header. The lines look like saved values, but
    // nothing is imported from them: the recovered store is empty.
    const std::string text = "earn=100\nScore=5\n";
    writeBytes(file, text);
    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    expectRecovered(dir, file, text, log, result);
}

TEST(KeyValueStoreFailure, ADatabaseOfSomethingElseIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        RawDb raw(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // This file is a sound SQLite database, so a structure check alone would pass it. Only its
        // tables show that it is not a store.
        ASSERT_EQ(raw.exec("CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO photos(name) VALUES ('beach')"),
                  SQLITE_OK);
    }
    const std::string bytes = readBytes(file);
    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    expectRecovered(dir, file, bytes, log, result);
}

// ---- a store edited by hand: what can be read is read, and the store keeps working ----

struct HandEdit {
    const char* name;
    const char* sql;    // run on a store holding "earn" 1234 and "Marker"
    bool rebuilt;       // the tables had to be made the game's own again
    const char* warned; // the one warning line says this
};

void PrintTo(const HandEdit& edit, std::ostream* out) {
    *out << edit.name;
}

class EditedStore : public ::testing::TestWithParam<HandEdit> {};

TEST_P(EditedStore, ReadsWhatItCanAndKeepsSaving) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("earn", 1234);
        store->setText("Marker", "kept");
        ASSERT_TRUE(store->commit());
    }
    {
        RawDb raw(file);
        ASSERT_EQ(raw.exec(GetParam().sql), SQLITE_OK) << GetParam().sql;
    }
    LogCapture log;
    Status status{};
    {
        auto store = openOk(file, &status);
        EXPECT_EQ(status, Status::Opened);
        EXPECT_EQ(store->getInt("earn"), 1234);
        EXPECT_EQ(store->getText("Marker"), "kept");
        store->setInt("earn", 99);
        EXPECT_TRUE(store->commit()) << "the store refuses writes";
    }
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    EXPECT_EQ(log.count(LogLevel::Warn, GetParam().warned), 1);
    EXPECT_TRUE(namesStartingWith(dir.path(), "progress.db.damaged-").empty());
    EXPECT_EQ(namesStartingWith(dir.path(), "progress.db.before-repair-").size(),
              GetParam().rebuilt ? 1u : 0u);
    EXPECT_EQ(openOk(file)->getInt("earn"), 99);
    // A rebuilt store is the game's own again; rows it cannot read stay (no key is ever
    // deleted) and are counted again.
    EXPECT_EQ(log.count(LogLevel::Warn), GetParam().rebuilt ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreFailure, EditedStore,
    ::testing::Values(
        HandEdit{"RowsOfUnknownType",
                 "PRAGMA ignore_check_constraints = 1;"
                 "INSERT INTO kv VALUES ('odd', 7, 1), ('odder', -1, 'x'), ('oddest', 'int', 3)",
                 false, "skipped 3 rows"},
        HandEdit{"TableWithoutItsKey",
                 "CREATE TABLE kv2(key TEXT, type INTEGER, value);"
                 "INSERT INTO kv2 SELECT * FROM kv; DROP TABLE kv; ALTER TABLE kv2 RENAME TO kv",
                 true, "rebuilt"},
        HandEdit{"TriggerRefusingUpdates",
                 "CREATE TRIGGER frozen BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'no'); END",
                 true, "rebuilt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs one test body over several cuts of the same store file.
class TruncatedStore : public ::testing::TestWithParam<int> {};

// The parameter: how many bytes to keep, or (when negative) how many to cut from the end.
TEST_P(TruncatedStore, IsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    makeStoreWithManyRows(file, 600);
    const std::string whole = readBytes(file);
    // Makes sure that even the largest cut from the end, 8192 bytes, leaves most of the file, and
    // that keeping 4096 bytes really loses pages.
    ASSERT_GT(whole.size(), 30u * 4096u);
    const int keep = GetParam();
    // For example 50 keeps half of the 100-byte header, and -4096 keeps all but the last 4096
    // bytes. 0 gives size 0 here, which the next line turns into half of the file.
    const std::size_t size =
        keep >= 0 ? static_cast<std::size_t>(keep) : whole.size() - static_cast<std::size_t>(-keep);
    const std::string truncated = whole.substr(0, size == 0 ? whole.size() / 2 : size);
    fs::resize_file(file, truncated.size());
    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    expectRecovered(dir, file, truncated, log, result);
}

// A cut inside the last page's tail is not among these: it leaves every page's structure whole
// (only the last cells' bytes read as zeros), so neither quick_check nor integrity_check can
// see it. Losing a page, or the header, is what a truncated file looks like to the checks.
INSTANTIATE_TEST_SUITE_P(KeyValueStoreFailure, TruncatedStore,
                         ::testing::Values(50, 100, 4096, 0 /* half */, -4096, -8192));

TEST(KeyValueStoreFailure, APageOfGarbageInsideIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    makeStoreWithManyRows(file, 600);
    std::string bytes = readBytes(file);
    // Replaces bytes 40960 to 45055 and keeps the length, so the header and the file size still
    // look right. The damage shows only when the pages inside are checked.
    bytes.replace(4096 * 10, 4096, randomBytes(4096, 3));
    writeBytes(file, bytes);
    LogCapture log;
    KeyValueStore::OpenResult result = KeyValueStore::open(file);
    expectRecovered(dir, file, bytes, log, result);
}

TEST(KeyValueStoreFailure, EveryDamagedCopyIsKept) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    std::vector<std::string> garbage;
    std::vector<fs::path> aside;
    for (unsigned n = 0; n < 3; ++n) {
        // Seeds 100, 101 and 102 give three different contents, so a copy that replaced an earlier
        // one would be caught by the comparison at the end.
        garbage.push_back(randomBytes(5000, 100 + n));
        writeBytes(file, garbage.back());
        ::unlink((file.string() + "-wal").c_str());
        ::unlink((file.string() + "-shm").c_str());
        LogCapture log;
        KeyValueStore::OpenResult result = KeyValueStore::open(file);
        // Stops the test on failure, as the final loop indexes aside and needs three entries. The
        // opens can fall within one second, so a name built from the time alone would not keep the
        // copies apart.
        ASSERT_EQ(result.status, Status::Recovered);
        aside.push_back(result.movedAsideTo);
    }
    int copies = 0;
    // Files moved along with a database share its prefix, so the "-wal" and "-shm" ones are left
    // out of the count.
    for (const std::string& name : namesStartingWith(dir.path(), "progress.db.damaged"))
        copies += !name.ends_with("-wal") && !name.ends_with("-shm");
    EXPECT_EQ(copies, 3);
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_TRUE(sameBytes(readBytes(aside[n]), garbage[n])) << aside[n];
}

} // namespace
} // namespace rr::storetest
