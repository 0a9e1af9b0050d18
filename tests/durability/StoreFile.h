#pragma once

#include "tests/durability/CommitLog.h"

#include <filesystem>
#include <string>

namespace rr::durability {

// The progress store file as another program sees it, read with SQLite directly. Nothing is
// written: the connection never checkpoints on close, so a journal left by a killed game is
// still there for the game's own store to open afterwards.
struct StoreFile {
    // What PRAGMA integrity_check says ("ok"), or the error that stopped it.
    static std::string integrity(const std::filesystem::path& file);
    // Every row of the store, in the terms of the commit log.
    static bool read(const std::filesystem::path& file, StoreState& out, std::string& error);
};

// "" when the two states hold the same keys and values, else the first differences.
std::string differences(const StoreState& expected, const StoreState& actual);

} // namespace rr::durability
