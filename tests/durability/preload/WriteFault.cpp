// A write failure injected into the real game from outside: loaded with LD_PRELOAD, it makes
// writes to one file fail with EIO, as a dying disk or a pulled USB stick would, while every
// other file writes normally. Set by the environment:
//   RR_WRITE_FAULT_PATH   the end of the failing file's path ("/progress.db-wal")
//   RR_WRITE_FAULT_AFTER  how many writes to it succeed first (default 0)
//   RR_WRITE_FAULT_COUNT  how many fail after those (default: all the rest)
// The store reaches its files with pwrite64 and write (see nm -D libsqlite3.so), so those two
// and pwrite are the ones it stands in for.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<long> matchingWrites{0};

long setting(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

// Whether this write is one of those that must fail.
bool failThis(int fd) {
    const char* suffix = std::getenv("RR_WRITE_FAULT_PATH");
    if (!suffix || !*suffix)
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    const std::string path(target, static_cast<std::size_t>(length));
    const std::size_t suffixLength = std::strlen(suffix);
    if (path.size() < suffixLength ||
        path.compare(path.size() - suffixLength, suffixLength, suffix) != 0)
        return false;
    const long index = matchingWrites++;
    const long after = setting("RR_WRITE_FAULT_AFTER", 0);
    const long count = setting("RR_WRITE_FAULT_COUNT", -1);
    return index >= after && (count < 0 || index < after + count);
}

template <class Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (failThis(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (failThis(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    return pwrite64(fd, buffer, size, offset);
}

} // extern "C"
