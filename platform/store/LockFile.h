#pragma once

#include <filesystem>
#include <string>

namespace rr {

// An advisory lock (flock) that keeps a second copy of the game off the store: the store takes
// one on "<file>.lock", and one on the store file itself, which holds for every name the file has
// (hard links included). flock locks are apart from the record locks SQLite takes on the same
// file; the descriptor is closed only after SQLite has closed its own, since closing any
// descriptor of a file drops this process's record locks on it.
class LockFile {
  public:
    enum class Result { Locked, HeldElsewhere, Unavailable };

    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { release(); }

    // Opens (or makes) path and takes the lock without waiting. error is set for Unavailable.
    Result acquire(const std::filesystem::path& path, std::string& error);
    bool held() const { return fd >= 0; }
    // The lock file could not be made because its folder cannot be written.
    bool refusedByFolder() const { return folderRefused; }
    void release();

  private:
    int fd = -1;
    bool folderRefused = false;
};

} // namespace rr
