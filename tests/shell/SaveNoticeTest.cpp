/*
 * Runs a SaveNotice against real KeyValueStore objects and checks the sentence it offers the
 * player. One test makes commits on a single store fail and then succeed; the other opens paths
 * that already hold a folder or a damaged file. State travels from the store to the notice through
 * update(), so the tests call it after each change and before reading visible() or text().
 */
#include "shell/SaveNotice.h"
#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;

struct SaveNoticeTest : ::testing::Test {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path dir = fs::temp_directory_path() / ("rr-notice-" + std::to_string(::getpid()));
    SaveNoticeTest() {
        fs::create_directories(dir);
        Log::setLevel(LogLevel::Off);
    }
    ~SaveNoticeTest() override {
        Log::setLevel(LogLevel::Warn);
        fs::remove_all(dir);
    }
};

// The file size limit makes every write that grows a file fail as a full disk does, for root
// too.
void commitOnAFullDisk(KeyValueStore& store) {
    // The signal is ignored before the limit drops, because its default action would end the
    // process instead of letting the write fail with an error.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit none = previous;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it back
    // without privileges.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    EXPECT_FALSE(store.commit());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

TEST_F(SaveNoticeTest, TellsWhenSavingStopsAndWhenItWorksAgain) {
    auto store = KeyValueStore::open(dir / "progress.db").store;
    SaveNotice notice(false);
    notice.update(*store);
    EXPECT_FALSE(notice.visible()) << "nothing to say while saving works";

    store->setInt("frame", 1);
    commitOnAFullDisk(*store);
    notice.update(*store);
    ASSERT_TRUE(notice.visible());
    EXPECT_EQ(notice.text(), "Progress is not being saved: the disk is full.");
    notice.dismiss();
    store->setInt("frame", 2);
    // A second failure in the same streak must not reopen a notice the player has closed.
    commitOnAFullDisk(*store);
    notice.update(*store);
    EXPECT_FALSE(notice.visible()) << "closed, and nothing changed since";

    ASSERT_TRUE(store->commit());
    notice.update(*store);
    ASSERT_TRUE(notice.visible());
    EXPECT_EQ(notice.text(), "Progress is being saved again.");
}

TEST_F(SaveNoticeTest, SaysWhatWasFoundAtStart) {
    fs::create_directories(dir / "folder.db");
    std::ofstream(dir / "damaged.db") << "not a store";
    const struct {
        fs::path file;
        const char* text;
    } cases[] = {
        {dir / "folder.db", "Progress is not being saved: the progress store FILE is a directory."},
        {dir / "damaged.db", "Progress is saved, but the progress store was damaged; it was "
                             "kept aside as NAME and a new one started."},
    };
    for (const auto& c : cases) {
        auto opened = KeyValueStore::open(c.file);
        SaveNotice notice(false);
        notice.update(*opened.store);
        std::string expected = c.text;
        // A case holds one placeholder: FILE becomes the whole path, NAME only the last part of
        // the path the damaged file was moved to.
        if (const auto at = expected.find("FILE"); at != std::string::npos)
            expected.replace(at, 4, c.file.string());
        if (const auto at = expected.find("NAME"); at != std::string::npos)
            expected.replace(at, 4, opened.movedAsideTo.filename().string());
        EXPECT_TRUE(notice.visible()) << c.file;
        EXPECT_EQ(notice.text(), expected);
    }
}

} // namespace
} // namespace rr
