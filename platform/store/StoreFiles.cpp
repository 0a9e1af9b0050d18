/*
 * Names, probes and renames a store file and the companions whose names extend its own, keeping no
 * state but the disk's. asideName picks a free name, which moveAside gives to a damaged file and
 * its companions, and setAsideForeignJournal to a journal alone. Both renames belong before a
 * connection opens the files or after it has closed.
 */
#include "platform/store/StoreFiles.h"

#include "platform/app/Log.h"
#include "platform/store/JournalBinding.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace rr {

std::filesystem::path StoreFiles::withSuffix(const std::filesystem::path& file,
                                             std::string_view suffix) {
    std::filesystem::path out = file;
    // += extends the last path component, where / would start a new one below it.
    out += std::string(suffix);
    return out;
}

bool StoreFiles::exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path StoreFiles::resolved(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path out = std::filesystem::weakly_canonical(file, ec);
    return ec || out.empty() ? file : out;
}

std::string StoreFiles::unusable(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == EACCES ? "cannot be reached (permission denied)" : "";
    if (S_ISDIR(info.st_mode))
        return "is a directory";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    // A real open lets the kernel decide, as the mode bits alone can miss an ACL or a read
    // restriction.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == EACCES ? "cannot be read (permission denied)" : "";
    ::close(fd);
    return "";
}

bool StoreFiles::diskIsFull(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    // With 4096-byte blocks, 15 available (61440 bytes) count as full and 16 (65536) do not. A
    // failed statvfs counts as not full.
    return ::statvfs(folder.c_str(), &disk) == 0 &&
           static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < 64 * 1024;
}

std::filesystem::path StoreFiles::asideName(const std::filesystem::path& file,
                                            std::string_view label) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = withSuffix(file, std::string(label) + stamp);
    for (int counter = 1;; ++counter) {
        const std::filesystem::path candidate =
            counter == 1 ? base : withSuffix(base, "-" + std::to_string(counter));
        // rename() replaces an existing target on POSIX, so the companions' names must be free as
        // well.
        if (!exists(candidate) && !exists(withSuffix(candidate, "-wal")) &&
            !exists(withSuffix(candidate, "-shm")))
            return candidate;
    }
}

std::filesystem::path StoreFiles::moveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path aside = asideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // The main file goes first: if it cannot move, its companions stay beside it and nothing has
    // changed.
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, companion);
        if (exists(from)) {
            std::filesystem::rename(from, withSuffix(aside, companion), ec);
            if (ec)
                Log::warn("store: could not move ", from.string(), " aside: ", ec.message());
        }
    }
    return aside;
}

void StoreFiles::setAsideForeignJournal(const std::filesystem::path& file) {
    const std::filesystem::path wal = withSuffix(file, "-wal");
    if (!exists(wal) || JournalBinding::belongsTo(file, wal))
        return;
    const std::filesystem::path aside = asideName(file, ".stale-journal-");
    std::error_code ec;
    std::filesystem::rename(wal, aside, ec);
    // On failure the -shm stays too, as the journal it indexes is still in place.
    if (ec) {
        Log::warn("store: the journal ", wal.string(), " was not made for ", file.string(),
                  " and could not be set aside (", ec.message(), ")");
        return;
    }
    std::filesystem::remove(withSuffix(file, "-shm"), ec); // its index, of no use without it
    Log::warn("store: the journal beside ", file.string(),
              " was made for another copy of the file (one put back in its place?); kept it "
              "aside as ",
              aside.string(), " and opened the file as it is");
}

} // namespace rr
