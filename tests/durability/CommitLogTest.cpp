// The commit lines are what the kill test trusts, so they must name every write exactly, on
// one line, whatever the keys and texts hold.
#include "tests/durability/CommitLog.h"
#include "tests/durability/StoreFile.h"
#include "tests/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace rr::durability {
namespace {

TEST(CommitLog, ReadsBackExactlyWhatTheStoreWrote) {
    // Holds each kind of byte that needs care in a quoted, one-line log: quotes, a backslash, a
    // newline, a nul and a byte above 0x7f.
    static constexpr char kAwkward[] = "a \"quoted\" \\ line\nbreak\0nul\xff";
    storetest::TempDir dir;
    const auto file = dir / "progress.db";
    CommitLog log;
    {
        storetest::LogCapture capture(LogLevel::Debug);
        auto store = storetest::openOk(file);
        store->setInt("earn", std::numeric_limits<std::int32_t>::min());
        // Negative zero and NaN show that floats are compared by bits: by value, -0.0 would equal
        // 0.0 and NaN would not equal itself.
        store->setFloat("Music", -0.0f);
        store->setFloat("Sound", std::numeric_limits<float>::quiet_NaN());
        // The explicit length keeps what follows the embedded nul; the -1 drops only the literal's
        // own terminator.
        store->setText("CarColor0", std::string(kAwkward, sizeof kAwkward - 1));
        store->setText("a key = with \"spaces\"", "");
        store->setText("CarColor3", std::string(10000, 'x'));
        ASSERT_TRUE(store->commit());
        store->setInt("earn", 5);
        // The same length as the first text, so only the hash tells the new value from the old
        // one.
        store->setText("CarColor3", std::string(10000, 'y'));
        ASSERT_TRUE(store->commit());
        for (const auto& [level, line] : capture.lines) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_LT(line.size(), 400u) << "a long text is logged as its hash";
            ASSERT_TRUE(log.take(line)) << log.error();
        }
    }
    EXPECT_EQ(log.commits(), 2u);
    EXPECT_FALSE(log.inFlight().has_value());
    StoreState onDisk;
    std::string error;
    ASSERT_TRUE(StoreFile::read(file, onDisk, error)) << error;
    EXPECT_EQ(differences(log.committed(), onDisk), "");
    // Seven writes in the two commits touch six distinct keys, because the second commit
    // overwrites earn and CarColor3.
    EXPECT_EQ(onDisk.size(), 6u);
}

TEST(CommitLog, KeepsTheCommitInFlightApart) {
    CommitLog log;
    ASSERT_TRUE(
        log.take("[debug] store commit 1 begin, 2 writes: \"earn\"=i:100 \"Music\"=f:3f000000"));
    ASSERT_TRUE(log.take("[debug] store committed 1, 2 writes"));
    ASSERT_TRUE(log.take("[info] something else"));
    // A commit that failed, then its retry with one more write; the kill came before the end.
    ASSERT_TRUE(log.take("[debug] store commit 2 begin, 1 writes: \"earn\"=i:50"));
    // Commit 2 never got its committed line, so this begin line replaces it as the one in flight.
    ASSERT_TRUE(log.take("[debug] store commit 3 begin, 2 writes: \"earn\"=i:50 \"Unlock\"=i:1"));
    EXPECT_EQ(log.commits(), 1u);
    ASSERT_TRUE(log.inFlight().has_value());
    EXPECT_EQ(log.inFlight()->sequence, 3u);
    EXPECT_EQ(log.inFlight()->writes.size(), 2u);
    // Still the value from commit 1: the 50 was only announced, never reported as committed.
    EXPECT_EQ(log.committed().at("earn").number, 100);

    EXPECT_FALSE(log.take("[debug] store committed 2, 1 writes")) << "not the one in flight";
    // The line announces two writes but holds one, so parsing fails when it looks for the space
    // before the second.
    EXPECT_FALSE(CommitLog().take("[debug] store commit 4 begin, 2 writes: \"earn\"=i:50"))
        << "fewer writes than the line says";
}

} // namespace
} // namespace rr::durability
