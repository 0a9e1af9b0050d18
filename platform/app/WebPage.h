#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// Opens web addresses (store pages) in the desktop's browser by handing them to xdg-open, the
// address as its one argument and no shell in between, so nothing in an address is ever run.
// Only http and https addresses of printable characters are opened; anything else is refused
// with one log line. Headless, the address is logged instead of opened.
//
// The opener runs on its own; the game never waits for it. Finished openers are collected on
// the next open() or reapFinished(), whichever comes first.
class WebPage {
  public:
    static constexpr std::size_t maxLength = 2048;
    static constexpr const char* opener = "xdg-open";

    explicit WebPage(bool headless = false) : isHeadless(headless) {}
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Why `url` is not opened, or empty when it is fine: an http or https address (scheme in
    // any case) with a host, at most maxLength characters, printable ASCII without spaces. The
    // fixed scheme in front also means xdg-open can never read it as one of its options.
    static std::string refusal(std::string_view url);

    void setHeadless(bool on) { isHeadless = on; }
    bool headless() const { return isHeadless; }
    // True when the address was handed to the opener (or, headless, logged).
    bool open(std::string_view url);
    // Collects openers that have ended, without waiting for the others.
    void reapFinished();
    std::size_t openersRunning() const { return children.size(); }

  private:
    bool launch(std::string url);

    std::vector<pid_t> children;
    bool isHeadless;
};

} // namespace rr
