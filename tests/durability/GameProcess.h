#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rr::durability {

// The real game, started as a player's shell would start it, with its log (standard error) on
// a pipe this process reads line by line and its standard output in a file.
class GameProcess {
  public:
    struct Launch {
        std::vector<std::string> args;          // after the program's name
        std::map<std::string, std::string> env; // set on top of this process's environment
        std::filesystem::path stdoutFile;
        std::optional<uid_t> runAs;             // drop to this user and group id before exec
        std::optional<long long> fileSizeLimit; // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
    };

    explicit GameProcess(const Launch& launch);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid > 0; }
    // The next whole line of the log, waiting at most until the deadline; empty when the
    // deadline passed or the pipe reached its end (then ended() is true).
    std::optional<std::string> readLine(std::chrono::steady_clock::time_point deadline);
    bool ended() const { return eof; }
    // SIGKILL, now.
    void kill();
    // Reads the log to its end and reaps the process; the exit status as waitpid gives it.
    int wait(std::vector<std::string>& restOfLog);
    // The game's own exit code, or -signal when a signal ended it.
    static int exitCode(int status);

  private:
    bool fill(std::chrono::steady_clock::time_point deadline);

    pid_t pid = -1;
    int logFd = -1;
    bool eof = false;
    bool reaped = false;
    std::string buffered;
};

} // namespace rr::durability
