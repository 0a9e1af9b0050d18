// The window's remembered size (display.json) on any bytes: DisplaySettings::load either says
// the file is unusable (nullopt, one log line) or gives a size the window can open at.

#include "FuzzCheck.h"
#include "platform/app/Log.h"
#include "platform/window/DisplaySettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {
using rr::DisplaySettings;
using rr::fuzzCheck;

// The reader takes a path: an in-memory file reached through /proc keeps the disk out of it.
struct MemoryFile {
    int fd = ::memfd_create("display.json", MFD_CLOEXEC);
    ~MemoryFile() { ::close(fd); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd); }
    void hold(const std::uint8_t* data, std::size_t size) const {
        fuzzCheck(fd >= 0 && ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0,
                  "an in-memory file to read from");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            fuzzCheck(n > 0, "the input written to the in-memory file");
            done += static_cast<std::size_t>(n);
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MemoryFile file;
    rr::Log::setLevel(rr::LogLevel::Off);
    file.hold(data, size);
    if (const auto s = DisplaySettings::load(file.path()))
        fuzzCheck(s->width >= DisplaySettings::minSide && s->width <= DisplaySettings::maxSide &&
                      s->height >= DisplaySettings::minSide &&
                      s->height <= DisplaySettings::maxSide,
                  "a remembered size the window can open at");
    return 0;
}
