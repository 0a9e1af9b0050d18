#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace rr::bench {

// The simple way to save progress that the game's store is measured against: every value in one
// text file, rewritten whole on every write, carefully (a temporary file beside it, written and
// fsynced, renamed over the old one, then the folder fsynced so the rename itself is durable).
class WholeFileStore {
  public:
    explicit WholeFileStore(std::filesystem::path file) : file(std::move(file)) {}

    // Writes the value and rewrites the file; false when any step of the rewrite failed.
    bool setInt(const std::string& key, std::int32_t value);
    std::int32_t getInt(const std::string& key) const;
    std::size_t size() const { return values.size(); }

  private:
    bool rewrite() const;

    std::filesystem::path file;
    std::map<std::string, std::int32_t> values;
};

} // namespace rr::bench
