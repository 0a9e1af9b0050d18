/*
 * Reads whole files into memory under a size cap, and writes files flushed to disk before
 * reporting success. Reading opens the path first and then judges the open descriptor, so type,
 * size and bytes belong to the same file even if the path is replaced meanwhile. The functions
 * share no state.
 */
#include "platform/app/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rr {

namespace {

std::string openError(int error) {
    switch (error) {
    case ENOENT:
        return "does not exist";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "is a directory";
    default:
        return std::strerror(error);
    }
}

// Whole multiples of 1 MiB are shown as such, so 16777216 gives "16 MiB", while 1000 gives "1000
// bytes".
std::string sizeText(std::size_t limit) {
    if (limit % (1u << 20) == 0)
        return std::to_string(limit >> 20) + " MiB";
    return std::to_string(limit) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool TextFile::read(const std::filesystem::path& file, std::size_t limit, std::string& text,
                    std::string& error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) {
        error = openError(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    // A file of exactly the limit passes. Checking before reserve() keeps an oversized file from
    // claiming memory.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        error = "is larger than " + sizeText(limit);
        return false;
    }
    // Failures above leave the caller's text as it was; a later one leaves it holding whatever had
    // been read.
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0)
            return true;
        if (text.size() + static_cast<std::size_t>(got) > limit) { // it grew while read
            error = "is larger than " + sizeText(limit);
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool TextFile::writeSynced(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so done marks where the next call resumes. Empty
    // text skips the loop and leaves an empty file.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the flush failed.
    return ::close(fd) == 0 && synced;
}

std::filesystem::path TextFile::asideName(const std::filesystem::path& file) {
    for (int counter = 1;; ++counter) {
        std::filesystem::path candidate = file;
        candidate += ".damaged";
        if (counter > 1)
            candidate += "-" + std::to_string(counter);
        std::error_code ec;
        // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

} // namespace rr
