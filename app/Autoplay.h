#pragma once

#include <iosfwd>

namespace rr {

class FrontEnd;
class Runtime;

// The headless demo: plays the game by itself and lets the transcript tell what happened.
// For now it plays the start-up into the garage and looks around there for a moment.
class Autoplay {
  public:
    Autoplay(Runtime& runtime, FrontEnd& frontEnd, std::ostream& out)
        : runtime(runtime), frontEnd(frontEnd), out(out) {}
    // Returns the exit code.
    int run();

  private:
    bool runUntilScene(const char* scene, double timeoutSeconds);
    bool runFor(double seconds);

    Runtime& runtime;
    FrontEnd& frontEnd;
    std::ostream& out;
};

} // namespace rr
