#include "platform/store/JournalBinding.h"

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace rr {

namespace {

constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::size_t kUserVersionAt = 60;       // in page 1, as in the database header
constexpr std::size_t kApplicationIdAt = 68;     // the same
constexpr std::uint32_t kWalMagic = 0x377f0682u; // and + 1: the two byte orders of checksums

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t bytes) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
    return in.gcount() == static_cast<std::streamsize>(bytes);
}

// The application id in the file's header, 0 for a file too short to have one (a new store).
bool databaseIdentity(const std::filesystem::path& database, std::uint32_t& identity) {
    std::ifstream in(database, std::ios::binary);
    if (!in)
        return false;
    std::array<unsigned char, 100> header{};
    if (!readAt(in, 0, header.data(), header.size())) {
        identity = 0;
        return true;
    }
    static constexpr char kMagic[] = "SQLite format 3";
    if (std::string(reinterpret_cast<const char*>(header.data()), 15) != kMagic)
        return false; // not a database: the open that follows says so
    identity = bigEndian(&header[kApplicationIdAt]);
    return true;
}

} // namespace

bool JournalBinding::belongsTo(const std::filesystem::path& database,
                               const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::array<unsigned char, kWalHeaderBytes> header{};
    if (!in || !readAt(in, 0, header.data(), header.size()))
        return true; // no WAL, or an empty one: nothing to replay
    const std::uint32_t magic = bigEndian(&header[0]);
    const std::uint32_t pageSize = bigEndian(&header[8]);
    if ((magic & 0xfffffffeu) != kWalMagic || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return true; // SQLite replays no frame of it either
    std::uint32_t fileIdentity = 0;
    if (!databaseIdentity(database, fileIdentity))
        return true;

    // Walks the frames of this generation (those carrying the header's salts). SQLite replays
    // them only as far as their checksums hold; reading a torn frame here can at worst set aside
    // a WAL whose frames would not have been replayed anyway.
    bool sawFirstCommit = false, sawPageOne = false, bound = false;
    std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
    for (std::uint64_t at = kWalHeaderBytes; readAt(in, at, frame.data(), frame.size());
         at += frame.size()) {
        if (bigEndian(&frame[8]) != bigEndian(&header[16]) ||
            bigEndian(&frame[12]) != bigEndian(&header[20]))
            break;
        const bool pageOne = bigEndian(&frame[0]) == 1;
        const unsigned char* page = &frame[kFrameHeaderBytes];
        if (pageOne && !sawFirstCommit && !sawPageOne) {
            sawPageOne = true;
            bound = bigEndian(&page[kUserVersionAt]) == fileIdentity;
        }
        // A partial checkpoint may have carried a later page 1 into the file already.
        if (pageOne && bigEndian(&page[kApplicationIdAt]) == fileIdentity && sawPageOne)
            bound = true;
        if (bigEndian(&frame[4]) != 0) { // the last frame of a commit
            if (!sawFirstCommit && !sawPageOne)
                return true; // made before the binding existed
            sawFirstCommit = true;
        }
    }
    return !sawPageOne || bound;
}

std::int32_t JournalBinding::newIdentity() {
    static std::mt19937 random{std::random_device{}()};
    std::int32_t identity = 0;
    while (identity == 0)
        identity = static_cast<std::int32_t>(random());
    return identity;
}

} // namespace rr
