#pragma once

#include "platform/app/WebPage.h"

#include <string_view>

namespace rr {

// What the game asks of the program around it: to quit, and to open a web address. The app
// provides one to the runtime (runtime.service<Application>()); the front ends stop once a quit
// has been requested, after the frame that asked.
class Application {
  public:
    explicit Application(bool headless = false) : pages(headless) {}

    // Headless, web addresses are logged instead of opened.
    void setHeadless(bool on) { pages.setHeadless(on); }
    bool headless() const { return pages.headless(); }

    void requestQuit();
    bool quitRequested() const { return quitting; }

    // See WebPage: http and https only, handed to the desktop's opener.
    bool openWebPage(std::string_view url) { return pages.open(url); }
    WebPage& webPage() { return pages; }

  private:
    WebPage pages;
    bool quitting = false;
};

} // namespace rr
