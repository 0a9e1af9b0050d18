/*
 * Checks which addresses WebPage accepts and how it passes them to the system's opener. FakeOpener
 * puts a script called xdg-open first on PATH, so an opened page shows up as a record file holding
 * the arguments. The opener is a process of its own, so that file appears some time after open
 * returns and the tests wait for it. LogCapture gathers the log lines meanwhile, which is where a
 * refusal, a missing opener or a headless run shows itself.
 */
#include "platform/app/WebPage.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Captures what the game logs while a test runs.
struct LogCapture {
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    // Member initialisers run before the constructor body, so this holds the level from before it
    // is set to Debug.
    LogLevel previous = Log::level();
    LogCapture() {
        Log::setLevel(LogLevel::Debug);
        // The sink keeps a pointer to this object, so a capture must stay where it was made and
        // not be copied or moved.
        Log::setSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        // The sink goes first, because it writes to a list that is about to be destroyed.
        Log::setSink({});
        Log::setLevel(previous);
    }
};

TEST(WebPageAddress, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://play.example.com/store/apps/details?id=com.example.game&hl=en", true},
        {"HTTPS://EXAMPLE.COM/Path", true},
        {"hTTp://example.com", true},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"http:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"http://x y", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\ttab", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {" https://example.com", false},
        {"", false},
        {"https://example.com/" + std::string(WebPage::maxLength, 'a'), false},
        {"https://example.com/" + std::string(WebPage::maxLength - 20, 'a'), true},
        // xdg-open takes anything starting with "-" for an option.
        {"-https://example.com", false},
        {"--help", false},
        {"--manual https://example.com", false},
    };
    // An empty refusal means the address is accepted. The message shows only 60 characters because
    // two rows are very long.
    for (const Case& c : cases)
        EXPECT_EQ(WebPage::refusal(c.url).empty(), c.opened) << c.url.substr(0, 60);
}

// A temporary folder, first on PATH, holding a fake xdg-open that records its arguments.
class FakeOpener : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder = fs::path(testing::TempDir()) /
                 ("rr_opener_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        record = folder / "args";
        const fs::path script = folder / "xdg-open";
        std::ofstream out(script);
        // The count, then each argument ended by a NUL byte, moved into place in one step so
        // the test never reads half a record.
        out << "#!/bin/sh\n"
            << "{ printf '%s\\n' \"$#\"; printf '%s\\0' \"$@\"; } > '" << record.string()
            << ".tmp'\n"
            << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
        // Closed before anything runs it: the text must be on file, and Linux refuses to execute a
        // file that is still open for writing.
        out.close();
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // The old PATH stays behind the new folder, since the script itself needs to find mv.
        setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(folder);
    }

    // What the fake opener was given: the argument count line, then the arguments.
    bool waitForRecord(std::string& count, std::vector<std::string>& args) const {
        // Waits up to 500 times 10 ms, about 5 seconds, but goes on as soon as the record exists.
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record, std::ios::binary);
        if (!in)
            return false;
        std::getline(in, count);
        std::string arg;
        // Splitting at NUL bytes keeps spaces and line breaks inside an argument. The arguments
        // are appended, so the caller passes an empty list.
        while (std::getline(in, arg, '\0'))
            args.push_back(arg);
        return true;
    }

    fs::path folder;
    fs::path record;
    std::string savedPath;
};

TEST_F(FakeOpener, TheAddressArrivesAsOneArgumentUntouched) {
    // This file would come into being if a shell ran either of the touch commands hidden in the
    // address.
    const fs::path marker = folder / "ran";
    // Spaces are refused, so the shell words are joined by ${IFS}, as an attacker would.
    const std::string touch = "touch${IFS}" + marker.string();
    const std::string url = "https://a.test/?q=$(" + touch + ");`" + touch + "`|cat&'\"*";
    WebPage pages;
    ASSERT_TRUE(pages.open(url));
    std::string count;
    std::vector<std::string> args;
    ASSERT_TRUE(waitForRecord(count, args));
    EXPECT_EQ(count, "1");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], url);
    EXPECT_FALSE(fs::exists(marker)) << "no shell read the address";

    // The finished opener is collected, not left behind as a zombie.
    for (int i = 0; i < 500 && pages.openersRunning() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The child ends in its own time, so collecting it is tried again on each round.
        pages.reapFinished();
    }
    EXPECT_EQ(pages.openersRunning(), 0u);
}

TEST_F(FakeOpener, ARefusedAddressIsLoggedOnceAndNothingRuns) {
    LogCapture log;
    WebPage pages;
    // This address has both a wrong scheme and a line break. The log must name the control
    // character and write it as \x0A, so that the entry stays on one line.
    EXPECT_FALSE(pages.open("javascript:alert(1)\nrm -rf ~"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warn);
    EXPECT_NE(log.lines[0].text.find("control character"), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(log.lines[0].text.find('\n'), std::string::npos) << "one line, even for this";
    EXPECT_NE(log.lines[0].text.find("\\x0A"), std::string::npos);
    // Something that should not happen cannot be waited for, so this allows an opener started by
    // mistake 100 ms to leave its record.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(pages.openersRunning(), 0u);
}

TEST_F(FakeOpener, HeadlessTheAddressIsLoggedInstead) {
    LogCapture log;
    // The fake opener is still on PATH, so a headless application that started it would leave a
    // record.
    Application app(true);
    ASSERT_TRUE(app.openWebPage("https://example.com/game"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines[0].text, "open web page: https://example.com/game");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(FakeOpener, NoOpenerOnThePathIsOneLogLine) {
    // Replaces the whole PATH with a folder that does not exist, so the system's own xdg-open
    // cannot be found either. TearDown restores it.
    setenv("PATH", (folder / "nothing-here").c_str(), 1);
    LogCapture log;
    WebPage pages;
    EXPECT_FALSE(pages.open("https://example.com"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("xdg-open"), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(pages.openersRunning(), 0u);
}

TEST(ApplicationQuit, AQuitRequestStays) {
    Application app;
    EXPECT_FALSE(app.quitRequested());
    app.requestQuit();
    // A second request must not switch the first one off again.
    app.requestQuit();
    EXPECT_TRUE(app.quitRequested());
}

} // namespace
} // namespace rr
