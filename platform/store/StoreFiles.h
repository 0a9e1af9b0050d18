#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

// The store's file and its companions on disk (-wal, -shm, .lock, the names a damaged file or a
// stale journal is kept aside under), and what the disk around them allows.
class StoreFiles {
  public:
    static std::filesystem::path withSuffix(const std::filesystem::path& file,
                                            std::string_view suffix);
    static bool exists(const std::filesystem::path& path);
    // The path with every link on the way resolved (the part that exists so far).
    static std::filesystem::path resolved(const std::filesystem::path& file);
    // "is a directory", "is not a regular file", "cannot be read (permission denied)", or empty
    // when the path is a file this run may open, or nothing yet.
    static std::string unusable(const std::filesystem::path& file);
    // Whether the disk holding file has (almost) no room left.
    static bool diskIsFull(const std::filesystem::path& file);
    // "<file><label>YYYYMMDD-HHMMSS", with "-2", "-3" ... when that name (or one of its -wal/-shm
    // companions) is already taken. Nothing is ever overwritten.
    static std::filesystem::path asideName(const std::filesystem::path& file,
                                           std::string_view label = ".damaged-");
    // Renames the damaged file and its -wal/-shm companions to one free "<file>.damaged-..."
    // name. Returns the new name of the main file, or an empty path (and error) when the main
    // file could not be moved.
    static std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);
    // A WAL that was made for another file than the one beside it now (a backup put back after a
    // crash) goes aside, and its -shm with it, so that SQLite never lays its frames over file.
    static void setAsideForeignJournal(const std::filesystem::path& file);
};

} // namespace rr
