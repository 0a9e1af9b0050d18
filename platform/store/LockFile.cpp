#include "platform/store/LockFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rr {

LockFile::Result LockFile::acquire(const std::filesystem::path& path, std::string& error) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    const int createError = errno;
    if (fd < 0) // A read-only folder may still hold a lock file from an earlier run.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(createError);
        folderRefused = createError == EACCES || createError == EROFS;
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Result::Locked;
    const int err = errno;
    release();
    if (err == EWOULDBLOCK)
        return Result::HeldElsewhere;
    error = std::strerror(err);
    return Result::Unavailable;
}

void LockFile::release() {
    if (fd >= 0)
        ::close(fd); // closing the last descriptor drops the flock
    fd = -1;
}

} // namespace rr
