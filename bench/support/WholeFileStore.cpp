/*
 * Keeps the values in a map and writes the whole map out on each set; reads are answered from the
 * map, never from the file. The map changes before the rewrite, so after a failure the new value
 * stays in memory and goes out with the next write.
 */
#include "bench/support/WholeFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rr::bench {

namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // write() may take only part of the text, so each pass goes on after the bytes already taken.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool WholeFileStore::setInt(const std::string& key, std::int32_t value) {
    values[key] = value;
    return rewrite();
}

std::int32_t WholeFileStore::getInt(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

bool WholeFileStore::rewrite() const {
    std::string text;
    for (const auto& [key, value] : values)
        text += key + "=" + std::to_string(value) + "\n";
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0)
        return false;
    return syncFolder(file.parent_path().empty() ? "." : file.parent_path());
}

} // namespace rr::bench
