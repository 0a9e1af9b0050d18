#include "tests/durability/GameProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::durability {

namespace {

// Runs in the child between fork and exec, so it only makes system calls.
[[noreturn]] void becomeGame(const GameProcess::Launch& launch, int logWrite,
                             const std::vector<char*>& argv, const std::vector<char*>& envp) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a test that dies takes its game along
    const int out = ::open(launch.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0)
        ::dup2(out, STDOUT_FILENO);
    ::dup2(logWrite, STDERR_FILENO);
    if (launch.fileSizeLimit) {
        ::signal(SIGXFSZ, SIG_IGN); // kept across exec: a write past the limit fails with EFBIG
        rlimit limit{static_cast<rlim_t>(*launch.fileSizeLimit),
                     static_cast<rlim_t>(*launch.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (launch.runAs) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(*launch.runAs) != 0 ||
            ::setuid(*launch.runAs) != 0)
            ::_exit(126);
        // Leaving root makes a process undumpable, and the leak checker of the sanitizer build
        // must be able to attach to its own game.
        ::prctl(PR_SET_DUMPABLE, 1);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

} // namespace

GameProcess::GameProcess(const Launch& launch) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // This process's environment with the launch's variables on top, built before the fork.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!launch.env.contains(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    for (const auto& [name, value] : launch.env)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& arg : launch.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0)
        becomeGame(launch, fds[1], argv, envp);
    ::close(fds[1]);
    logFd = fds[0];
    if (pid < 0) {
        ::close(logFd);
        logFd = -1;
    }
}

GameProcess::~GameProcess() {
    if (pid > 0 && !reaped) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (logFd >= 0)
        ::close(logFd);
}

bool GameProcess::fill(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{logFd, POLLIN, 0};
        const int ready =
            ::poll(&wanted, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char chunk[65536];
        const ssize_t got = ::read(logFd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            eof = true;
            return false;
        }
        buffered.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<std::string> GameProcess::readLine(std::chrono::steady_clock::time_point deadline) {
    if (logFd < 0)
        return std::nullopt;
    for (;;) {
        const std::size_t end = buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return line;
        }
        // A line cut short by the kill never gets its newline and is never returned.
        if (eof || !fill(deadline))
            return std::nullopt;
    }
}

void GameProcess::kill() {
    if (pid > 0 && !reaped)
        ::kill(pid, SIGKILL);
}

int GameProcess::wait(std::vector<std::string>& restOfLog) {
    const auto forever = std::chrono::steady_clock::now() + std::chrono::hours(1);
    while (auto line = readLine(forever))
        restOfLog.push_back(std::move(*line));
    int status = 0;
    if (pid > 0 && !reaped) {
        ::waitpid(pid, &status, 0);
        reaped = true;
    }
    return status;
}

int GameProcess::exitCode(int status) {
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace rr::durability
