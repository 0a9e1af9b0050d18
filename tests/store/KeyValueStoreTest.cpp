#include "tests/store/StoreTestSupport.h"

#include <bit>
#include <cmath>
#include <csignal>
#include <limits>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::storetest {
namespace {

using Type = KeyValueStore::Type;
using Status = KeyValueStore::OpenStatus;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The size the store keeps its WAL at, from the first checkpoint on.
constexpr std::uintmax_t kWalBytes = 4u << 20;

// An int of the main file alone, read as a program that ignores the WAL reads it.
std::optional<std::int64_t> mainFileInt(const fs::path& file, std::string_view key) {
    // immutable=1 tells SQLite that the file can't change, so it takes no locks and does not look
    // at the WAL. The option works only in a file: name opened with SQLITE_OPEN_URI.
    RawDb raw("file:" + file.string() + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return raw.intRow(key);
}

// Comparing bits tells apart what == does not: 0.0f equals -0.0f, and a NaN does not even equal
// itself.
std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Keys that would break a store that put keys into SQL text.
const std::vector<std::string> kAwkwardKeys = {
    "",
    "'",
    "\"",
    "it's",
    "a;b",
    "'); DROP TABLE kv; --",
    "\" OR 1=1 --",
    "key with spaces",
    "Schlüssel-車-🚗",
    "%_*?\\",
    std::string(1000, 'k'),
};

TEST(KeyValueStore, TypedValuesSurviveCloseAndReopen) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"zero", 0}, {"one", 1}, {"minusOne", -1}, {"min", kMin}, {"max", kMax}, {"earn", 123456}};
    // The edge values of the type: negative zero, the smallest denormal, both infinities and a NaN
    // with its own payload. Passing through text or a careless conversion would change some of
    // them.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f.zero", 0.0f},
        {"f.negZero", -0.0f},
        {"f.tenth", 0.1f},
        {"f.third", 1.0f / 3.0f},
        {"f.fill", 0.57f},
        {"f.denormMin", std::numeric_limits<float>::denorm_min()},
        {"f.lowest", std::numeric_limits<float>::lowest()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.inf", kInf},
        {"f.negInf", -kInf},
        {"f.nan", kNaN},
        {"f.payloadNaN", std::bit_cast<float>(0x7fc01234u)},
    };
    // The length is given because a plain C string would end at the first NUL and leave just "a".
    // The stored text has four bytes, the last one a NUL too.
    std::string nul("a\0b\0", 4);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"t.empty", ""},
        {"t.upgraded", "UPGRADED"},
        {"t.range", "200 - 210"},
        {"t.colour", "#FF8800CC"},
        {"t.unicode", "Ünïcödé 車 🚗"},
        {"t.notUtf8", "\xff\xfe\x80"},
        {"t.nul", nul},
        {"t.sql", "'); DELETE FROM kv; --"},
        {"t.long", std::string(1 << 20, 'x') + "end"},
    };

    {
        Status status{};
        auto store = openOk(file, &status);
        EXPECT_EQ(status, Status::Created);
        for (const auto& [key, value] : ints)
            store->setInt(key, value);
        for (const auto& [key, value] : floats)
            store->setFloat(key, value);
        for (const auto& [key, value] : texts)
            store->setText(key, value);
        // Values 1000 to 1010, one for each key, so two keys confused with each other would read
        // back the wrong number.
        for (std::size_t n = 0; n < kAwkwardKeys.size(); ++n)
            store->setInt(kAwkwardKeys[n], static_cast<std::int32_t>(n) + 1000);
        EXPECT_TRUE(store->commit());
        EXPECT_EQ(store->pendingWrites(), 0u);
    }

    Status status{};
    auto store = openOk(file, &status);
    EXPECT_EQ(status, Status::Opened);
    // 6 + 12 + 9 + 11 = 38 keys. A smaller size would mean that two keys had been merged or one
    // was lost, for instance the empty key.
    EXPECT_EQ(store->size(), ints.size() + floats.size() + texts.size() + kAwkwardKeys.size());
    Type type{};
    for (const auto& [key, value] : ints) {
        EXPECT_EQ(store->getInt(key), value) << key;
        ASSERT_TRUE(store->typeOf(key, type));
        EXPECT_EQ(type, Type::Int);
    }
    for (const auto& [key, value] : floats) {
        EXPECT_EQ(bits(store->getFloat(key)), bits(value)) << key;
        ASSERT_TRUE(store->typeOf(key, type));
        EXPECT_EQ(type, Type::Float);
    }
    for (const auto& [key, value] : texts) {
        EXPECT_EQ(store->getText(key), value) << key;
        ASSERT_TRUE(store->typeOf(key, type));
        EXPECT_EQ(type, Type::Text);
    }
    for (std::size_t n = 0; n < kAwkwardKeys.size(); ++n)
        EXPECT_EQ(store->getInt(kAwkwardKeys[n]), static_cast<std::int32_t>(n) + 1000)
            << "key '" << kAwkwardKeys[n] << "'";
    // Keys are exact: no trimming, no case folding.
    EXPECT_FALSE(store->hasKey("Earn"));
    EXPECT_FALSE(store->hasKey("earn "));
    store.reset();

    RawDb raw(file, SQLITE_OPEN_READONLY);
    // The count is also taken in SQL, past the store's own loading code, and shows that the keys
    // with SQL in them did no harm to the table.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM kv"),
              static_cast<std::int64_t>(ints.size() + floats.size() + texts.size() +
                                        kAwkwardKeys.size()));
    EXPECT_EQ(raw.scalar("SELECT value FROM meta WHERE name = 'schema_version'"), 1);
}

TEST(KeyValueStore, MissingKeysReadAsTheMissingValueOfTheirType) {
    LogCapture log;
    auto store = KeyValueStore::inMemory();
    // A missing key is an ordinary case, so these reads log nothing, and they don't create the key
    // either: the size below is still 0.
    EXPECT_EQ(store->getInt("CivicUnlock"), 0);
    EXPECT_EQ(bits(store->getFloat("ContainerPos")), bits(0.0f));
    EXPECT_EQ(store->getText("CarColor0"), "");
    EXPECT_FALSE(store->hasKey("CivicUnlock"));
    Type type{};
    EXPECT_FALSE(store->typeOf("CivicUnlock", type));
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(log.countAtLeast(LogLevel::Info), 0);
}

// One row of the rounding table: the float written and the int that getInt must give for it.
struct IntOfFloat {
    float stored;
    std::int32_t expected;
};

TEST(KeyValueStore, IntegerGetterRoundsAFloatUp) {
    // The value is rounded towards plus infinity, then limited to the int range: 0.3 gives 1, -1.5
    // gives -1 and 3e9 gives kMax. NaN has no order, so it is a case of its own and gives 0. A
    // plain cast of the out-of-range values would be undefined behaviour.
    const IntOfFloat cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.3f, 1},
        {0.5f, 1},
        {0.999f, 1},
        {1.0f, 1},
        {1.0001f, 2},
        {32.0f, 32},
        {-0.3f, 0},
        {-1.5f, -1},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {3e9f, kMax},
        {-3e9f, kMin},
        {kInf, kMax},
        {-kInf, kMin},
        {kNaN, 0},
    };
    LogCapture log;
    auto store = KeyValueStore::inMemory();
    for (const IntOfFloat& c : cases) {
        // Every case reuses one key, so each write also replaces the value of the case before.
        store->setFloat("Sound", c.stored);
        EXPECT_EQ(store->getInt("Sound"), c.expected) << "stored " << c.stored;
        // The read converts nothing: the key stays a float holding what was written.
        Type type{};
        ASSERT_TRUE(store->typeOf("Sound", type));
        EXPECT_EQ(type, Type::Float);
        EXPECT_EQ(bits(store->getFloat("Sound")), bits(c.stored));
    }
    // This read is part of the contract (the volume keys), so it is not logged.
    EXPECT_EQ(log.countAtLeast(LogLevel::Info), 0);
}

TEST(KeyValueStore, OtherMismatchesReadAsMissingAndLogOncePerKey) {
    LogCapture log;
    auto store = KeyValueStore::inMemory();
    store->setInt("earn", 500);
    store->setFloat("Music", 0.5f);
    store->setText("speedText0", "200 - 210");

    // Five mismatched reads a frame make 15 in all. An int is not converted for getFloat: 500
    // reads as 0.0, since reading a float as an int is the one conversion the store makes.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(bits(store->getFloat("earn")), bits(0.0f));
        EXPECT_EQ(store->getText("earn"), "");
        EXPECT_EQ(store->getText("Music"), "");
        EXPECT_EQ(store->getInt("speedText0"), 0);
        EXPECT_EQ(bits(store->getFloat("speedText0")), bits(0.0f));
    }
    EXPECT_EQ(log.count(LogLevel::Warn), 3); // one line per key, not per read
    // "earn" was misread both as a float and as a text, yet the two share one line.
    EXPECT_EQ(log.count(LogLevel::Warn, "\"earn\""), 1);
    EXPECT_EQ(log.count(LogLevel::Warn, "\"Music\""), 1);
    EXPECT_EQ(log.count(LogLevel::Warn, "\"speedText0\""), 1);
    // The stored values are untouched by the reads.
    EXPECT_EQ(store->getInt("earn"), 500);
    EXPECT_EQ(store->getFloat("Music"), 0.5f);
    EXPECT_EQ(store->getText("speedText0"), "200 - 210");
}

TEST(KeyValueStore, WriteOfAnotherTypeReplacesTheValue) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("k", 7);
        // Committing the int first means the text must replace a row that is already on disk, not
        // just an entry in the queue.
        store->commit();
        store->setText("k", "seven");
        EXPECT_EQ(store->getText("k"), "seven");
        store->commit();
    }
    auto store = openOk(file);
    Type type{};
    ASSERT_TRUE(store->typeOf("k", type));
    EXPECT_EQ(type, Type::Text);
    EXPECT_EQ(store->getText("k"), "seven");
    // The size shows that the new type took over the same key and did not add a second row for it.
    EXPECT_EQ(store->size(), 1u);
}

TEST(KeyValueStore, WritesAreVisibleAtOnceAndReachTheDiskAtCommit) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    LogCapture log;
    auto store = openOk(file);
    // A second connection, kept open all through the test, stands for anyone else reading the
    // file. It can see a write only once that has been committed.
    RawDb reader(file, SQLITE_OPEN_READONLY);

    store->setInt("earn", 100);
    store->setInt("earn", 250); // the same key twice in a frame is one queued write
    store->setInt("UnlockVehical1", 1);
    EXPECT_EQ(store->getInt("earn"), 250);
    EXPECT_EQ(store->pendingWrites(), 2u);
    EXPECT_FALSE(reader.intRow("earn").has_value()) << "written before commit";

    EXPECT_TRUE(store->commit());
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(reader.intRow("earn"), 250);
    EXPECT_EQ(reader.intRow("UnlockVehical1"), 1);
    // The line gives the number of the commit, then the number of keys written: earn counts once
    // although it was set twice.
    EXPECT_EQ(log.count(LogLevel::Debug, "store committed 1, 2 writes"), 1);

    // A frame that writes nothing, or writes back what is stored, commits nothing.
    EXPECT_TRUE(store->commit());
    // 250 is already the stored value, so the write is dropped before it reaches the queue. Code
    // can therefore set the same value each frame without causing disk work.
    store->setInt("earn", 250);
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_TRUE(store->commit());
    // Still one line in total: neither of the two empty commits opened a transaction worth
    // reporting.
    EXPECT_EQ(log.count(LogLevel::Debug, "store committed"), 1);
}

TEST(KeyValueStore, DestroyingTheStoreCommitsWhatIsPending) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("Score", 42);
        store->setText("CarColor3", "#112233");
        // Proves that both values are still unsaved when the scope ends, so the destructor is what
        // saves them.
        EXPECT_EQ(store->pendingWrites(), 2u);
    } // quit without an explicit commit
    auto store = openOk(file);
    EXPECT_EQ(store->getInt("Score"), 42);
    EXPECT_EQ(store->getText("CarColor3"), "#112233");
}

TEST(KeyValueStore, InMemoryStoreHasNoDiskAndNothingPending) {
    auto store = KeyValueStore::inMemory();
    store->setInt("earn", 5);
    store->setFloat("Sound", 1.0f);
    // With no disk to reach, nothing waits to be written; commit and checkpoint can still be
    // called, so callers need no special case.
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_TRUE(store->commit());
    store->checkpoint();
    EXPECT_EQ(store->getInt("earn"), 5);
    EXPECT_EQ(store->size(), 2u);
    EXPECT_TRUE(store->path().empty());
}

TEST(KeyValueStore, UsesWalAndCheckpointFoldsItBack) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const fs::path wal = dir / "progress.db-wal";
    auto store = openOk(file);
    for (int frame = 0; frame < 20; ++frame) {
        store->setInt("frame", frame);
        ASSERT_TRUE(store->commit());
    }
    // Byte 18 of the header is the write format: 2 is WAL.
    EXPECT_EQ(readBytes(file).at(18), 2);
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    // The 20 commits are readable through the store but not from the main file, so a copy of that
    // file made now would lack them.
    EXPECT_FALSE(mainFileInt(file, "frame").has_value()) << "the commits are in the WAL";
    store->checkpoint();
    EXPECT_EQ(mainFileInt(file, "frame"), 19);
    // Leaves a commit in the WAL after the checkpoint, so closing and reopening has to carry it
    // over: 99, not 19.
    store->setInt("frame", 99);
    EXPECT_TRUE(store->commit());
    store.reset();
    EXPECT_EQ(openOk(file)->getInt("frame"), 99);
}

// The WAL is sized once: each scene's commits overwrite it from its start, a scene that outgrew
// it is cut back at the next checkpoint, and it stays for the next run.
TEST(KeyValueStore, TheWalKeepsItsSize) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    const fs::path wal = dir / "progress.db-wal";
    auto store = openOk(file);
    store->setInt("frame", 0);
    ASSERT_TRUE(store->commit());
    store->checkpoint();
    // The first checkpoint brings the WAL to 4 << 20 = 4,194,304 bytes. From then on commits that
    // fit reuse this space and do not grow the file.
    EXPECT_EQ(fs::file_size(wal), kWalBytes);
    for (int scene = 0; scene < 3; ++scene) {
        for (int frame = 1; frame <= 100; ++frame) {
            // The values run on from scene to scene and end at 2 * 100 + 100 = 300, which is read
            // back after the reopen.
            store->setInt("frame", scene * 100 + frame);
            ASSERT_TRUE(store->commit());
        }
        EXPECT_EQ(fs::file_size(wal), kWalBytes) << "scene " << scene;
        store->checkpoint();
    }
    // One frame too big for the WAL's size: 5 MB of texts.
    for (int n = 0; n < 320; ++n)
        store->setText("big" + std::to_string(n), std::string(16000, 'b'));
    // 320 texts of 16,000 bytes are 5,120,000 bytes in one transaction, more than the 4,194,304
    // kept, so the WAL has to grow for it.
    ASSERT_TRUE(store->commit());
    EXPECT_GT(fs::file_size(wal), kWalBytes);
    store->checkpoint();
    EXPECT_EQ(fs::file_size(wal), kWalBytes);
    store.reset();
    EXPECT_EQ(fs::file_size(wal), kWalBytes) << "kept for the next run";
    store = openOk(file);
    EXPECT_EQ(store->getInt("frame"), 300);
    // The last of the big texts, checked to show that cutting the WAL back lost nothing that had
    // been written through it.
    EXPECT_EQ(store->getText("big319"), std::string(16000, 'b'));
}

// The WAL left at close holds no frame that counts: the main file alone is the progress, so a
// copy of it put back later (a backup) brings back what the copy held and nothing else.
TEST(KeyValueStore, AfterCloseTheMainFileAloneHoldsTheProgress) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("earn", 100);
        ASSERT_TRUE(store->commit());
        store->checkpoint();
        // Never committed by hand: closing has to save it and also bring it into the main file.
        store->setInt("earn", 150);
    }
    EXPECT_EQ(mainFileInt(file, "earn"), 150);
    // The backup is the main file alone, taken with the store closed, and holds the single row
    // earn = 150.
    const std::string backup = readBytes(file);
    {
        auto store = openOk(file);
        for (int frame = 0; frame < 30; ++frame) {
            // These commits are newer than the backup, and their traces stay in the WAL file after
            // the close. The last one leaves earn at 1000 + 29 = 1029.
            store->setInt("earn", 1000 + frame);
            store->setInt("key" + std::to_string(frame), frame);
            ASSERT_TRUE(store->commit());
        }
    } // closed, with the frames still in the WAL's blocks
    EXPECT_EQ(mainFileInt(file, "earn"), 1029);
    // The old main file now lies beside the WAL of the later run. If that WAL still counted,
    // opening would replay the later frames over the backup.
    writeBytes(file, backup);
    Status status{};
    auto store = openOk(file, &status);
    EXPECT_EQ(status, Status::Opened);
    EXPECT_EQ(store->getInt("earn"), 150);
    EXPECT_FALSE(store->hasKey("key0"));
    RawDb raw(file);
    // One row, earn: none of the 30 keys of the later run came back through the WAL.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM kv"), 1);
}

TEST(KeyValueStore, CreatesMissingFolders) {
    TempDir dir;
    // None of the three folders exists yet. The lock file needs them as well, so they must be made
    // before the lock is taken.
    const fs::path file = dir / "a" / "b" / "ramprush" / "progress.db";
    Status status{};
    auto store = openOk(file, &status);
    EXPECT_EQ(status, Status::Created);
    EXPECT_EQ(store->path(), file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir / "a" / "b" / "ramprush" / "progress.db.lock"));
}

TEST(KeyValueStore, AnEmptyFileBecomesANewStore) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // SQLite takes a file of zero bytes for an empty database. The store agrees and reports
    // Created, so such a file is not handled as damage.
    writeBytes(file, "");
    Status status{};
    auto store = openOk(file, &status);
    EXPECT_EQ(status, Status::Created);
    EXPECT_TRUE(namesStartingWith(dir.path(), "progress.db.damaged").empty());
}

// A process killed in the middle of its frames leaves every frame whole or absent: the keys of
// one frame carry the frame number, and after the kill they must all agree. It checkpoints now
// and then, as scene loads do, so its frames also land over those of an earlier round of the WAL.
TEST(KeyValueStore, AKilledProcessLeavesWholeFrames) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto store = openOk(file);
        store->setInt("frame", 0);
        store->commit();
    }
    // The child says when it has committed that many frames (two rounds of checkpoints); only
    // then is it killed, a moment later, in the middle of the frames that follow. A fixed wait
    // instead would find no frame at all on a machine busy enough.
    constexpr std::int32_t framesBeforeKill = 100;
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(told[0]);
        Log::setLevel(LogLevel::Off);
        auto result = KeyValueStore::open(file);
        if (!result.store)
            ::_exit(2);
        for (std::int32_t frame = 1;; ++frame) {
            result.store->setInt("frame", frame);
            result.store->setInt("earn", frame * 10);
            result.store->setText("text", std::string(static_cast<std::size_t>(frame % 5000),
                                                      'a' + static_cast<char>(frame % 26)));
            result.store->setFloat("fill", static_cast<float>(frame) / 3.0f);
            result.store->commit();
            if (frame % 40 == 0)
                result.store->checkpoint();
            if (frame == framesBeforeKill && ::write(told[1], "c", 1) != 1)
                ::_exit(3);
        }
    }
    ::close(told[1]);
    pollfd wanted{told[0], POLLIN, 0};
    char byte = 0;
    const bool committed = ::poll(&wanted, 1, 60 * 1000) == 1 && ::read(told[0], &byte, 1) == 1;
    ::close(told[0]);
    ::usleep(20 * 1000);
    ::kill(child, SIGKILL);
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(committed) << "the child did not commit " << framesBeforeKill << " frames in 60 s";
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "the child stopped by itself: " << wstatus;

    Status status{};
    auto store = openOk(file, &status);
    EXPECT_EQ(status, Status::Opened);
    const std::int32_t frame = store->getInt("frame");
    EXPECT_GE(frame, framesBeforeKill);
    EXPECT_EQ(store->getInt("earn"), frame * 10);
    EXPECT_EQ(store->getText("text"), std::string(static_cast<std::size_t>(frame % 5000),
                                                  'a' + static_cast<char>(frame % 26)));
    EXPECT_EQ(store->getFloat("fill"), static_cast<float>(frame) / 3.0f);
}

} // namespace
} // namespace rr::storetest
