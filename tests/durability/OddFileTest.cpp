// The real game named an odd file on its command line, as a player's typo or a shell's
// process substitution gives it: it stops at once with exit 2 and one line naming the file and
// why, instead of waiting for ever, running an empty script or running out of memory.
#include "tests/durability/GameProcess.h"
#include "tests/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rr::durability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(OddFile, NamedOnTheCommandLineStopsTheGameWithOneLine) {
    storetest::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    const struct {
        const char* flag;
        fs::path file;
        const char* why;
    } cases[] = {
        {"--config", "/dev/zero", "is not a regular file"},
        {"--config", dir / "fifo", "is not a regular file"},
        {"--config", dir / "folder", "is a directory"},
        {"--script", dir / "folder", "is a directory"},
        {"--script", dir / "fifo", "is not a regular file"},
        {"--script", "/dev/zero", "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.file.string());
        GameProcess::Launch launch;
        launch.args = {RR_GAME_BINARY, "--headless",
                       "--frames",     "5",
                       "--store",      (dir / "progress.db").string(),
                       c.flag,         c.file.string()};
        launch.env = {{"HOME", dir.path().string()}};
        launch.stdoutFile = dir / "stdout.txt";
        GameProcess game(launch);
        std::vector<std::string> lines;
        const auto giveUp = Clock::now() + std::chrono::seconds(60);
        while (auto line = game.readLine(giveUp))
            lines.push_back(*line);
        if (!game.ended())
            game.kill(); // it hung: the wait below then reports the signal
        const int code = GameProcess::exitCode(game.wait(lines));
        EXPECT_EQ(code, 2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    }
}

} // namespace
} // namespace rr::durability
