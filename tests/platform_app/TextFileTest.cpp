/*
 * Runs TextFile::read against real paths and checks its verdict, its reason and, on success, the
 * size of the text. The fixture makes a scratch directory, the test fills it, and the destructor
 * removes it with its contents.
 */
#include "platform/app/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    TextFileTest()
        : dir(fs::temp_directory_path() / ("rr-textfile-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
    }
    ~TextFileTest() override { fs::remove_all(dir); }

    void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path dir;
};

// Whatever the path names, the read ends at once with the bytes or with one reason.
TEST_F(TextFileTest, ReadsOnlyARegularFileWithinItsLimit) {
    // The explicit length of 11 keeps the zero byte and the x after it, which a plain C string
    // would lose.
    write(dir / "ok.json", std::string("{\"a\": 1}\n\0x", 11));
    write(dir / "big.json", std::string(2048, ' '));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0); // no writer: an open would wait
    fs::create_directory(dir / "folder");
    const struct {
        fs::path file;
        // The limit itself is allowed: 2048 bytes pass at 2048 and fail at 2047.
        std::size_t limit;
        const char* error; // "" for a read
    } cases[] = {
        {dir / "ok.json", 1024, ""},
        {dir / "big.json", 2048, ""},
        {dir / "big.json", 2047, "is larger than 2047 bytes"},
        {dir / "folder", 1024, "is a directory"},
        {dir / "fifo", 1024, "is not a regular file"},
        {"/dev/zero", 1024, "is not a regular file"},
        {dir / "missing.json", 1024, "does not exist"},
    };
    for (const auto& c : cases) {
        // The text starts non-empty so that a read that appended to it would fail the size check.
        std::string text = "left over", error;
        const bool read = TextFile::read(c.file, c.limit, text, error);
        EXPECT_EQ(read, *c.error == '\0') << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        if (read) {
            EXPECT_EQ(text.size(), fs::file_size(c.file)) << c.file;
        }
    }
}

} // namespace
} // namespace rr
