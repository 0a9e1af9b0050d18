#pragma once

#include "platform/store/StoreEntry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The store's account of its commits in the log. With debug logging on, every commit gets one
// numbered line naming each key and value it writes, whatever the texts hold, so that a test that
// kills the game can tell from the log what each transaction wrote:
//   store commit 7 begin, 2 writes: "earn"=i:250 "Music"=f:3f000000 "CarColor0"=t:"#FF0000"
// and "store committed 7, 2 writes" once it landed. Floats go as their bits, which is how the
// file keeps them; a text longer than 96 bytes goes as its length and FNV-1a hash
// (t#10000:0123456789abcdef). A streak of failed commits is warned of once, and its end told.
class CommitLog {
  public:
    // Numbers the commit about to be written and logs what it writes.
    void begin(const std::vector<std::string>& keys, const StoreEntries& values);
    void failed(std::size_t writes, const std::filesystem::path& file, std::string_view why);
    void landed(std::size_t writes, const std::filesystem::path& file);

    // The "begin" line of commit number sequence.
    static std::string describe(std::uint64_t sequence, const std::vector<std::string>& keys,
                                const StoreEntries& values);

  private:
    std::uint64_t sequence = 0;
    bool failing = false; // in a streak of failed commits
    std::size_t failedCommits = 0;
};

} // namespace rr
