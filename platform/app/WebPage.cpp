#include "platform/app/WebPage.h"

#include "platform/app/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace rr {

namespace {
constexpr std::size_t shownInLog = 200;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i])
            return false;
    }
    return true;
}

// Printable ASCII other than the space: what a browser address bar shows for any web address
// once the rest is percent-encoded. Spaces and control characters could split or hide part of
// the address on its way to a browser.
bool printable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
}

// The address as it can go into one log line: unprintable bytes escaped, long ones cut.
std::string forLog(std::string_view url) {
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < shownInLog; ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += url[i];
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
    }
    if (url.size() > shownInLog)
        out += "...";
    return out;
}

#ifdef __EMSCRIPTEN__
// In the page the browser itself opens the address, in a tab of its own that cannot reach back
// into the game's page. The address goes over as text, never as code.
EM_JS(int, openInBrowserTab, (const char* url), {
    // With noopener the browser returns no window even when it opened one: handed over is all
    // the page can know.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});
#else
// The opener gets the signal set-up of a fresh program, not the game's, and reads nothing the
// player types into the game's terminal.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t reset;
        sigemptyset(&reset);
        sigaddset(&reset, SIGPIPE);
        sigaddset(&reset, SIGCHLD);
        posix_spawnattr_setsigdefault(&attributes, &reset);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};
#endif
} // namespace

WebPage::~WebPage() {
    // Openers still running are left to finish; once the game exits, the system collects them.
    reapFinished();
}

std::string WebPage::refusal(std::string_view url) {
    if (url.empty())
        return "the address is empty";
    if (url.size() > maxLength)
        return "the address is longer than " + std::to_string(maxLength) + " characters";
    if (!std::all_of(url.begin(), url.end(), printable))
        return "the address holds a space, a control character or a non-ASCII byte";
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return "only http and https addresses are opened";
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "the address has no host";
    return {};
}

bool WebPage::open(std::string_view url) {
    reapFinished();
    if (const std::string why = refusal(url); !why.empty()) {
        Log::warn("not opening the web page ", forLog(url), ": ", why);
        return false;
    }
    if (isHeadless) {
        Log::info("open web page: ", url);
        return true;
    }
    return launch(std::string(url));
}

#ifdef __EMSCRIPTEN__
bool WebPage::launch(std::string url) {
    return openInBrowserTab(url.c_str()) != 0;
}
#else
bool WebPage::launch(std::string url) {
    SpawnSetup setup;
    std::string program = opener;
    // The address is the one argument, exactly as given: no shell ever reads it.
    char* argv[] = {program.data(), url.data(), nullptr};
    pid_t child = 0;
    const int failed =
        posix_spawnp(&child, opener, &setup.actions, &setup.attributes, argv, environ);
    if (failed != 0) {
        Log::warn("cannot open the web page ", url, ": ", opener, ": ", std::strerror(failed));
        return false;
    }
    children.push_back(child);
    return true;
}
#endif

void WebPage::reapFinished() {
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR))
            return false;
        // Gone without a status (the game ignores SIGCHLD, so the system reaped it): nothing to
        // say.
        if (done == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::warn(opener, " could not open the web page (",
                      WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                        : std::string("killed by a signal"),
                      ")");
        return true;
    });
}

} // namespace rr
